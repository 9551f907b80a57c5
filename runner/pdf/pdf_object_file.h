#pragma once

#include <optional>

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>

// A complete PDF file as Qt's PDF writer lays it out (numbered objects of generation 0, one
// cross-reference table, a trailer), to be read object by object and written again with some
// objects replaced. Anything else is refused when read.
class PdfObjectFile {
public:
    static std::optional<PdfObjectFile> read(QByteArray pdf);

    bool contains(int number) const;
    // What the object holds, between "N 0 obj\n" and "endobj".
    QByteArrayView body(int number) const;
    // The object's stream, decoded when it is Flate-compressed; nullopt when it has no stream that
    // can be read.
    std::optional<QByteArray> stream(int number) const;
    // The objects in use, by number.
    QList<int> objects() const;
    // The trailer's catalogue (/Root).
    std::optional<int> root() const;

    // The whole file again with the bodies of the given objects replaced; the cross-reference
    // table follows the new offsets.
    QByteArray rewritten(const QHash<int, QByteArray> &bodies) const;

private:
    struct Extent {
        qsizetype start = -1; // of "N 0 obj"
        qsizetype end = -1;   // after the object's last byte, where the next one starts
    };
    QByteArrayView slice(int number) const;

    QByteArray pdf_;
    QList<Extent> extents_; // by object number; start -1 for a number not in use
    qsizetype tableStart_ = 0;
    QByteArray trailer_; // "trailer\n<< ... >>\n"
};

// Reading the plain dictionaries Qt writes ("/Key value" pairs, one level of nesting at most).
namespace pdf_dictionary {
// The text that follows the key (a name that is not the start of a longer one), up to the end of
// its line; empty when the key is missing.
QByteArrayView valueOf(QByteArrayView dictionary, QByteArrayView key);
// The object the key refers to ("N 0 R"), if it does.
std::optional<int> referenceOf(QByteArrayView dictionary, QByteArrayView key);
// What the array after the key holds, between its brackets (which may be on lines of their own).
QByteArrayView arrayOf(QByteArrayView dictionary, QByteArrayView key);
// Every "N 0 R" of a text, in order.
QList<int> references(QByteArrayView text);
// The name the key has ("/Key /Name" gives Name), or empty.
QByteArrayView nameOf(QByteArrayView dictionary, QByteArrayView key);
} // namespace pdf_dictionary
