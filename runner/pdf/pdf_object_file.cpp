#include "pdf_object_file.h"

#include <algorithm>

#include <zlib.h>

namespace {

bool isDelimiter(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '/' || c == '[' || c == '<' || c == '(' ||
           c == ']' || c == '>';
}

// The decimal number at pos (moved past it), or -1 when there is none.
qint64 readNumber(QByteArrayView text, qsizetype &pos)
{
    qint64 value = -1;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && value < (qint64(1) << 40)) {
        value = (value < 0 ? 0 : value * 10) + (text[pos] - '0');
        ++pos;
    }
    return value;
}

bool skip(QByteArrayView text, qsizetype &pos, QByteArrayView expected)
{
    if (!text.sliced(pos).startsWith(expected))
        return false;
    pos += expected.size();
    return true;
}

std::optional<QByteArray> inflated(QByteArrayView data)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return std::nullopt;
    QByteArray out;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
    stream.avail_in = uInt(data.size());
    int status = Z_OK;
    while (status == Z_OK) {
        const qsizetype done = out.size();
        out.resize(done + qMax<qsizetype>(64 * 1024, data.size() * 2));
        stream.next_out = reinterpret_cast<Bytef *>(out.data() + done);
        stream.avail_out = uInt(out.size() - done);
        status = inflate(&stream, Z_NO_FLUSH);
        out.resize(out.size() - stream.avail_out);
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END)
        return std::nullopt;
    return out;
}

} // namespace

std::optional<PdfObjectFile> PdfObjectFile::read(QByteArray pdf)
{
    PdfObjectFile file;
    file.pdf_ = std::move(pdf);
    const QByteArrayView text(file.pdf_);
    qsizetype pos = text.lastIndexOf(QByteArrayView("startxref\n"));
    if (pos < 0)
        return std::nullopt;
    pos += 10;
    qsizetype table = readNumber(text, pos);
    if (table <= 0 || table >= text.size())
        return std::nullopt;
    file.tableStart_ = table;
    if (!skip(text, table, "xref\n0 "))
        return std::nullopt;
    const qint64 count = readNumber(text, table);
    if (count < 1 || !skip(text, table, "\n") || table + count * 20 > text.size())
        return std::nullopt;
    file.extents_.resize(count);
    QList<std::pair<qsizetype, int>> starts;
    for (int number = 1; number < count; ++number) {
        qsizetype at = table + qsizetype(number) * 20;
        const qint64 offset = readNumber(text, at);
        if (offset <= 0 || offset >= file.tableStart_ || !skip(text, at, " 00000 n"))
            return std::nullopt;
        const QByteArray header = QByteArray::number(number) + " 0 obj\n";
        if (!text.sliced(offset).startsWith(header))
            return std::nullopt;
        file.extents_[number].start = offset;
        starts.append({offset, number});
    }
    std::sort(starts.begin(), starts.end());
    for (qsizetype i = 0; i < starts.size(); ++i)
        file.extents_[starts[i].second].end = i + 1 < starts.size() ? starts[i + 1].first : file.tableStart_;
    const qsizetype trailer = text.indexOf(QByteArrayView("trailer\n"), table + count * 20);
    const qsizetype trailerEnd = text.indexOf(QByteArrayView("startxref\n"), trailer);
    if (trailer < 0 || trailerEnd < 0)
        return std::nullopt;
    file.trailer_ = text.sliced(trailer, trailerEnd - trailer).toByteArray();
    return file;
}

bool PdfObjectFile::contains(int number) const
{
    return number > 0 && number < extents_.size() && extents_[number].start >= 0;
}

QByteArrayView PdfObjectFile::slice(int number) const
{
    if (!contains(number))
        return {};
    const Extent &extent = extents_[number];
    return QByteArrayView(pdf_).sliced(extent.start, extent.end - extent.start);
}

QByteArrayView PdfObjectFile::body(int number) const
{
    const QByteArrayView object = slice(number);
    if (object.isEmpty())
        return {};
    const qsizetype start = object.indexOf('\n') + 1;
    const qsizetype end = object.lastIndexOf(QByteArrayView("endobj"));
    return end > start ? object.sliced(start, end - start) : QByteArrayView();
}

std::optional<QByteArray> PdfObjectFile::stream(int number) const
{
    const QByteArrayView object = body(number);
    const qsizetype marker = object.indexOf(QByteArrayView(">>\nstream\n"));
    if (marker < 0)
        return std::nullopt;
    const QByteArrayView dictionary = object.first(marker + 2);
    qint64 length = -1;
    if (const std::optional<int> lengthObject = pdf_dictionary::referenceOf(dictionary, "/Length")) {
        const QByteArrayView value = body(*lengthObject).trimmed();
        qsizetype pos = 0;
        length = readNumber(value, pos);
    } else {
        const QByteArrayView value = pdf_dictionary::valueOf(dictionary, "/Length");
        qsizetype pos = 0;
        length = readNumber(value, pos);
    }
    const qsizetype start = marker + 10;
    if (length < 0 || start + length > object.size())
        return std::nullopt;
    const QByteArrayView data = object.sliced(start, length);
    if (pdf_dictionary::nameOf(dictionary, "/Filter") == QByteArrayView("FlateDecode"))
        return inflated(data);
    return data.toByteArray();
}

QList<int> PdfObjectFile::objects() const
{
    QList<int> numbers;
    for (int number = 1; number < extents_.size(); ++number) {
        if (contains(number))
            numbers.append(number);
    }
    return numbers;
}

std::optional<int> PdfObjectFile::root() const
{
    return pdf_dictionary::referenceOf(trailer_, "/Root");
}

QByteArray PdfObjectFile::rewritten(const QHash<int, QByteArray> &bodies) const
{
    QList<int> order = objects();
    std::sort(order.begin(), order.end(), [this](int a, int b) { return extents_[a].start < extents_[b].start; });
    QByteArray out;
    out.reserve(pdf_.size() + 4096);
    out += QByteArrayView(pdf_).first(order.isEmpty() ? tableStart_ : extents_[order.first()].start);
    QList<qsizetype> offsets(extents_.size(), 0);
    for (const int number : order) {
        offsets[number] = out.size();
        const auto replacement = bodies.constFind(number);
        if (replacement == bodies.cend()) {
            out += slice(number);
        } else {
            out += QByteArray::number(number) + " 0 obj\n";
            out += *replacement;
            out += "endobj\n";
        }
    }
    const qsizetype table = out.size();
    out += "xref\n0 " + QByteArray::number(extents_.size()) + "\n0000000000 65535 f \n";
    for (int number = 1; number < extents_.size(); ++number)
        out += QByteArray::number(offsets[number]).rightJustified(10, '0') + " 00000 n \n";
    out += trailer_;
    out += "startxref\n" + QByteArray::number(table) + "\n%%EOF\n";
    return out;
}

namespace pdf_dictionary {

QByteArrayView valueOf(QByteArrayView dictionary, QByteArrayView key)
{
    for (qsizetype at = dictionary.indexOf(key); at >= 0; at = dictionary.indexOf(key, at + 1)) {
        const qsizetype after = at + key.size();
        if (after < dictionary.size() && !isDelimiter(dictionary[after]))
            continue; // a longer name that starts with the key
        qsizetype end = dictionary.indexOf('\n', after);
        if (end < 0)
            end = dictionary.size();
        return dictionary.sliced(after, end - after).trimmed();
    }
    return {};
}

QByteArrayView arrayOf(QByteArrayView dictionary, QByteArrayView key)
{
    const qsizetype at = dictionary.indexOf(key);
    if (at < 0)
        return {};
    const qsizetype open = dictionary.indexOf('[', at + key.size());
    const qsizetype close = dictionary.indexOf(']', open + 1);
    if (open < 0 || close < 0 || !dictionary.sliced(at + key.size(), open - at - key.size()).trimmed().isEmpty())
        return {};
    return dictionary.sliced(open + 1, close - open - 1);
}

QList<int> references(QByteArrayView text)
{
    QList<int> found;
    for (qsizetype pos = 0; pos < text.size();) {
        if (text[pos] < '0' || text[pos] > '9' || (pos > 0 && !isDelimiter(text[pos - 1]))) {
            ++pos;
            continue;
        }
        const qint64 number = readNumber(text, pos);
        if (number > 0 && number < (qint64(1) << 31) && skip(text, pos, " 0 R"))
            found.append(int(number));
    }
    return found;
}

std::optional<int> referenceOf(QByteArrayView dictionary, QByteArrayView key)
{
    const QByteArrayView value = valueOf(dictionary, key);
    const QList<int> found = references(value);
    if (found.isEmpty() || !value.startsWith(QByteArray::number(found.first()) + " 0 R"))
        return std::nullopt;
    return found.first();
}

QByteArrayView nameOf(QByteArrayView dictionary, QByteArrayView key)
{
    const QByteArrayView value = valueOf(dictionary, key);
    if (!value.startsWith('/'))
        return {};
    qsizetype end = 1;
    while (end < value.size() && !isDelimiter(value[end]))
        ++end;
    return value.sliced(1, end - 1);
}

} // namespace pdf_dictionary
