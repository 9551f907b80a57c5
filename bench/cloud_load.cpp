// Request benchmarks of corvanta-localcloud, each on a fresh data folder with the demo data.
//
//   cloud_load list --server BIN --floor BIN [--clients 1,8,32] [--seconds 5] [--runs 10]
//       The app's recordings-list read, from each number of clients (one keep-alive connection
//       each), against the cloud and against the floor server (the HTTP library answering the
//       same body and nothing else), interleaved run by run. Medians of the runs.
//   cloud_load mix --server BIN [--clients 50] [--seconds 60]
//       Clients that sign in, list, ask for an audio address, read ranges of the audio and
//       refresh, in a loop; every answer is checked; the cloud's memory is sampled each second.

#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Json = nlohmann::json;
using Headers = std::vector<std::pair<std::string, std::string>>;

constexpr const char *kDemoEmail = "demo@corvanta.test";
constexpr const char *kDemoPassword = "corvanta-demo";
constexpr const char *kListTarget =
    "/rest/v1/cloud_recording_objects?select=id,file_name,size_bytes,status,recorded_at,created_at,uploaded_at"
    "&status=eq.active&object_type=eq.audio&order=recorded_at.desc.nullslast,created_at.desc.nullslast&limit=100";

struct Response {
    int status = 0;   // 0: no answer (connection failed or broke)
    std::string body;
};

// One keep-alive HTTP/1.1 connection to a loopback port, opened again when the server has
// closed it. Understands Content-Length and chunked bodies.
class Connection {
public:
    explicit Connection(int port) : port_(port) {}
    ~Connection() { close(); }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    Response send(const std::string &method, const std::string &target, const Headers &headers,
                  const std::string &body = {})
    {
        std::string request = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port_) + "\r\n";
        for (const auto &[name, value] : headers)
            request += name + ": " + value + "\r\n";
        if (!body.empty() || method == "POST")
            request += "Content-Length: " + std::to_string(body.size()) + "\r\n";
        request += "\r\n" + body;
        // A connection the server closed while idle fails on first use; one fresh try then.
        for (int attempt = 0; attempt < 2; ++attempt) {
            const bool reused = fd_ >= 0;
            if (!reused && !open())
                return {};
            Response response;
            bool closeAfter = false;
            if (writeAll(request) && read(response, closeAfter)) {
                if (closeAfter)
                    close();
                return response;
            }
            close();
            if (!reused)
                break;
        }
        return {};
    }

private:
    bool open()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port_));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const int on = 1;
        ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        if (::connect(fd_, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
            close();
            return false;
        }
        buffer_.clear();
        return true;
    }

    void close()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

    bool writeAll(const std::string &data)
    {
        std::size_t sent = 0;
        while (sent < data.size()) {
            const ssize_t n = ::send(fd_, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }

    bool fill()
    {
        char chunk[65536];
        const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
        if (n <= 0)
            return false;
        buffer_.append(chunk, static_cast<std::size_t>(n));
        return true;
    }

    // Takes `count` bytes off the front of the buffer, reading as needed.
    bool take(std::size_t count, std::string &out)
    {
        while (buffer_.size() < count)
            if (!fill())
                return false;
        out.append(buffer_, 0, count);
        buffer_.erase(0, count);
        return true;
    }

    bool line(std::string &out)
    {
        std::size_t end;
        while ((end = buffer_.find("\r\n")) == std::string::npos)
            if (!fill())
                return false;
        out = buffer_.substr(0, end);
        buffer_.erase(0, end + 2);
        return true;
    }

    bool read(Response &response, bool &closeAfter)
    {
        std::string status;
        if (!line(status) || status.size() < 12 || status.compare(0, 5, "HTTP/") != 0)
            return false;
        response.status = std::atoi(status.c_str() + 9);
        std::optional<std::size_t> length;
        bool chunked = false;
        for (std::string header; line(header) && !header.empty();) {
            const auto colon = header.find(':');
            std::string name = header.substr(0, colon);
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
            const std::string value = colon == std::string::npos ? "" : header.substr(header.find_first_not_of(' ', colon + 1));
            if (name == "content-length")
                length = std::stoull(value);
            else if (name == "transfer-encoding")
                chunked = value.find("chunked") != std::string::npos;
            else if (name == "connection")
                closeAfter = value.find("close") != std::string::npos;
        }
        if (chunked) {
            for (std::string size; line(size);) {
                const std::size_t count = std::stoull(size, nullptr, 16);
                std::string crlf;
                if (count == 0)
                    return line(crlf);
                if (!take(count, response.body) || !line(crlf))
                    return false;
            }
            return false;
        }
        return take(length.value_or(0), response.body);
    }

    int port_;
    int fd_ = -1;
    std::string buffer_;
};

// A server program started for one measurement on a data folder of its own.
class ServerProcess {
public:
    explicit ServerProcess(std::vector<std::string> arguments)
    {
        int out[2];
        if (::pipe(out) != 0)
            throw std::runtime_error("pipe failed");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            const int devNull = ::open("/dev/null", O_WRONLY);
            ::dup2(devNull, STDERR_FILENO);   // the access log
            ::close(out[0]);
            std::vector<char *> argv;
            for (auto &argument : arguments)
                argv.push_back(argument.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            std::_Exit(127);
        }
        ::close(out[1]);
        std::string text;
        char c;
        while (::read(out[0], &c, 1) == 1 && c != '\n')
            text += c;
        ::close(out[0]);
        const auto colon = text.rfind(':');
        if (text.find("listening on http://") == std::string::npos || colon == std::string::npos)
            throw std::runtime_error("the server did not start: " + arguments.front());
        port_ = std::atoi(text.c_str() + colon + 1);
    }

    ~ServerProcess()
    {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }

    ServerProcess(const ServerProcess &) = delete;
    ServerProcess &operator=(const ServerProcess &) = delete;

    int port() const { return port_; }

    // Resident memory in KiB, from /proc.
    long residentKb() const
    {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmRSS:", 0) == 0)
                return std::atol(line.c_str() + 6);
        return 0;
    }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

class DataFolder {
public:
    DataFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "cloud-load-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~DataFolder() { std::filesystem::remove_all(path_); }
    DataFolder(const DataFolder &) = delete;
    DataFolder &operator=(const DataFolder &) = delete;
    std::string path() const { return path_ + "/data"; }

private:
    std::string path_;
};

Headers keyHeaders(const std::string &bearer = CORVANTA_CLOUD_ANON_KEY)
{
    return {{"apikey", CORVANTA_CLOUD_ANON_KEY},
            {"Authorization", "Bearer " + bearer},
            {"Content-Type", "application/json"},
            {"Accept", "application/json"}};
}

Json signIn(Connection &connection)
{
    const Response response = connection.send("POST", "/auth/v1/token?grant_type=password", keyHeaders(),
                                              Json{{"email", kDemoEmail}, {"password", kDemoPassword}}.dump());
    if (response.status != 200)
        throw std::runtime_error("sign-in failed: " + std::to_string(response.status));
    return Json::parse(response.body);
}

struct Latencies {
    std::vector<double> micros;
    long errors = 0;

    void merge(const Latencies &other)
    {
        micros.insert(micros.end(), other.micros.begin(), other.micros.end());
        errors += other.errors;
    }

    double percentile(double p)
    {
        if (micros.empty())
            return 0;
        std::sort(micros.begin(), micros.end());
        return micros[std::min(micros.size() - 1, static_cast<std::size_t>(p * static_cast<double>(micros.size())))];
    }
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Every client sends `request` over its own connection, back to back, for the duration.
template <class Request>
Latencies hammer(int port, int clients, double seconds, Request request)
{
    std::vector<Latencies> perClient(static_cast<std::size_t>(clients));
    std::vector<std::thread> threads;
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    for (int i = 0; i < clients; ++i) {
        threads.emplace_back([&, i] {
            Connection connection(port);
            Latencies &mine = perClient[static_cast<std::size_t>(i)];
            while (Clock::now() < end) {
                const auto start = Clock::now();
                const bool ok = request(connection);
                mine.micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
                mine.errors += ok ? 0 : 1;
            }
        });
    }
    for (auto &thread : threads)
        thread.join();
    Latencies all;
    for (const auto &client : perClient)
        all.merge(client);
    return all;
}

struct Options {
    std::string mode;
    std::string server;
    std::string floor;
    std::vector<int> clients;
    double seconds = 0;
    int runs = 10;
};

Options parse(int argc, char **argv)
{
    Options options;
    if (argc < 2)
        throw std::invalid_argument("expected list or mix");
    options.mode = argv[1];
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string name = argv[i], value = argv[i + 1];
        if (name == "--server")
            options.server = value;
        else if (name == "--floor")
            options.floor = value;
        else if (name == "--seconds")
            options.seconds = std::stod(value);
        else if (name == "--runs")
            options.runs = std::stoi(value);
        else if (name == "--clients") {
            std::stringstream list(value);
            for (std::string item; std::getline(list, item, ',');)
                options.clients.push_back(std::stoi(item));
        } else
            throw std::invalid_argument("unknown option " + name);
    }
    if (options.server.empty() || (options.mode == "list" && options.floor.empty()))
        throw std::invalid_argument("--server (and for list --floor) are needed");
    return options;
}

struct Figures {
    std::vector<double> rate, p50, p99;
    long errors = 0;
};

void record(Figures &figures, Latencies latencies, double seconds)
{
    figures.rate.push_back(static_cast<double>(latencies.micros.size()) / seconds);
    figures.p50.push_back(latencies.percentile(0.50));
    figures.p99.push_back(latencies.percentile(0.99));
    figures.errors += latencies.errors;
}

int listRun(const Options &options)
{
    const double seconds = options.seconds > 0 ? options.seconds : 5;
    const std::vector<int> clientCounts = options.clients.empty() ? std::vector<int>{1, 8, 32} : options.clients;
    std::map<int, Figures> cloudFigures, floorFigures;
    std::string expectedBody;
    for (int run = 0; run < options.runs; ++run) {
        for (const int clients : clientCounts) {
            {
                DataFolder folder;
                ServerProcess cloud({options.server, "--port", "0", "--data-dir", folder.path()});
                Connection setup(cloud.port());
                const std::string token = signIn(setup)["access_token"];
                const Headers headers = keyHeaders(token);
                expectedBody = setup.send("GET", kListTarget, headers).body;
                record(cloudFigures[clients], hammer(cloud.port(), clients, seconds, [&](Connection &connection) {
                           const Response response = connection.send("GET", kListTarget, headers);
                           return response.status == 200 && response.body == expectedBody;
                       }),
                       seconds);
            }
            {
                DataFolder folder;
                std::filesystem::create_directories(folder.path());
                const std::string bodyFile = folder.path() + "/body.json";
                std::ofstream(bodyFile) << expectedBody;
                ServerProcess floor({options.floor, bodyFile});
                const Headers headers = keyHeaders();
                record(floorFigures[clients], hammer(floor.port(), clients, seconds, [&](Connection &connection) {
                           const Response response = connection.send("GET", kListTarget, headers);
                           return response.status == 200 && response.body == expectedBody;
                       }),
                       seconds);
            }
        }
    }
    std::printf("recordings list (%zu-byte answer), %d runs of %.0f s each, medians\n", expectedBody.size(),
                options.runs, seconds);
    std::printf("%8s | %12s %9s %9s | %12s %9s %9s | %10s %10s\n", "clients", "cloud req/s", "p50 ms", "p99 ms",
                "floor req/s", "p50 ms", "p99 ms", "rate ratio", "p50 ratio");
    for (const int clients : clientCounts) {
        Figures &c = cloudFigures[clients], &f = floorFigures[clients];
        std::printf("%8d | %12.0f %9.3f %9.3f | %12.0f %9.3f %9.3f | %10.2f %10.2f   errors %ld/%ld\n", clients,
                    median(c.rate), median(c.p50) / 1000, median(c.p99) / 1000, median(f.rate), median(f.p50) / 1000,
                    median(f.p99) / 1000, median(f.rate) / median(c.rate), median(c.p50) / median(f.p50), c.errors,
                    f.errors);
    }
    return 0;
}

// One client of the mixed run: a signed-in user going through the app's calls.
class MixClient {
public:
    MixClient(int port, std::atomic<long> &unexpected) : connection_(port), unexpected_(unexpected) {}

    enum Kind { SignIn, Refresh, List, AudioAddress, AudioRange, kKinds };
    static constexpr const char *kKindNames[kKinds] = {"sign-in", "refresh", "list", "audio address", "audio range"};

    // One step: what it was, and whether the answer was what the app expects.
    std::pair<Kind, bool> step()
    {
        switch (stage_++ % 8) {
        case 0:
            if (rounds_++ % 10 == 0)
                return {SignIn, signInStep()};
            return {Refresh, refreshStep()};
        case 1:
        case 4:
            return {List, listStep()};
        case 2:
            return {AudioAddress, audioAddressStep()};
        default:
            return {AudioRange, rangeStep()};
        }
    }

private:
    bool fail(const std::string &what, int status)
    {
        if (unexpected_++ < 5)
            std::fprintf(stderr, "unexpected answer: %s %d\n", what.c_str(), status);
        return false;
    }

    bool signInStep()
    {
        const Response response = connection_.send("POST", "/auth/v1/token?grant_type=password", keyHeaders(),
                                                    Json{{"email", kDemoEmail}, {"password", kDemoPassword}}.dump());
        return response.status == 200 ? takeSession(response.body) : fail("sign-in", response.status);
    }

    bool refreshStep()
    {
        const Response response = connection_.send("POST", "/auth/v1/token?grant_type=refresh_token", keyHeaders(),
                                                    Json{{"refresh_token", refreshToken_}}.dump());
        return response.status == 200 ? takeSession(response.body) : fail("refresh", response.status);
    }

    bool takeSession(const std::string &body)
    {
        const Json session = Json::parse(body, nullptr, false);
        if (!session.is_object() || !session.contains("access_token"))
            return fail("session", 200);
        accessToken_ = session["access_token"];
        refreshToken_ = session["refresh_token"];
        return true;
    }

    bool listStep()
    {
        const Response response = connection_.send("GET", kListTarget, keyHeaders(accessToken_));
        const Json rows = Json::parse(response.body, nullptr, false);
        if (response.status != 200 || !rows.is_array() || rows.empty())
            return fail("list", response.status);
        const Json &row = rows[stage_ % rows.size()];
        recordingId_ = row["id"];
        recordingBytes_ = row.value("size_bytes", std::uint64_t{0});
        return true;
    }

    bool audioAddressStep()
    {
        const Response response = connection_.send(
            "POST", "/functions/v1/cloud-recording-upload", keyHeaders(accessToken_),
            Json{{"action", "get_audio_url"}, {"recordingId", recordingId_}}.dump());
        const Json answer = Json::parse(response.body, nullptr, false);
        if (response.status != 200 || !answer.is_object() || answer.value("success", false) != true)
            return fail("audio address", response.status);
        const std::string url = answer["data"]["audioUrl"];
        audioTarget_ = url.substr(url.find("/storage/"));
        audioBytes_ = recordingBytes_;
        return true;
    }

    bool rangeStep()
    {
        constexpr std::uint64_t kRangeBytes = 65536;
        const std::uint64_t span = audioBytes_ > kRangeBytes ? audioBytes_ - kRangeBytes : 1;
        const std::uint64_t first = (std::uint64_t{stage_} * 7919 * 4096) % span;
        const Response response = connection_.send(
            "GET", audioTarget_, {{"Range", "bytes=" + std::to_string(first) + "-" + std::to_string(first + kRangeBytes - 1)}});
        return response.status == 206 && !response.body.empty() ? true : fail("audio range", response.status);
    }

    Connection connection_;
    std::atomic<long> &unexpected_;
    unsigned stage_ = 0;
    unsigned rounds_ = 0;
    std::string accessToken_, refreshToken_, recordingId_, audioTarget_;
    std::uint64_t recordingBytes_ = 0;   // of the recording last listed
    std::uint64_t audioBytes_ = 0;       // of the recording whose audio address is held
};

int mixRun(const Options &options)
{
    const int clients = options.clients.empty() ? 50 : options.clients.front();
    const double seconds = options.seconds > 0 ? options.seconds : 60;
    DataFolder folder;
    ServerProcess cloud({options.server, "--port", "0", "--data-dir", folder.path()});
    std::atomic<long> unexpected{0};
    std::vector<long> memory;
    std::atomic<bool> running{true};
    std::thread sampler([&] {
        while (running) {
            memory.push_back(cloud.residentKb());
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
    });
    // Per client, per kind of request.
    std::vector<std::array<Latencies, MixClient::kKinds>> perClient(static_cast<std::size_t>(clients));
    std::vector<std::thread> threads;
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    for (int i = 0; i < clients; ++i) {
        threads.emplace_back([&, i] {
            MixClient client(cloud.port(), unexpected);
            auto &mine = perClient[static_cast<std::size_t>(i)];
            while (Clock::now() < end) {
                const auto start = Clock::now();
                const auto [kind, ok] = client.step();
                mine[kind].micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
                mine[kind].errors += ok ? 0 : 1;
            }
        });
    }
    for (auto &thread : threads)
        thread.join();
    running = false;
    sampler.join();

    Latencies all;
    std::array<Latencies, MixClient::kKinds> byKind;
    for (const auto &client : perClient) {
        for (int kind = 0; kind < MixClient::kKinds; ++kind) {
            all.merge(client[kind]);
            byKind[kind].merge(client[kind]);
        }
    }
    const double count = static_cast<double>(all.micros.size());
    std::printf("mixed load: %d clients, %.0f s\n", clients, seconds);
    std::printf("requests %.0f (%.0f/s), errors %ld, p50 %.2f ms, p90 %.2f ms, p99 %.2f ms, max %.1f ms\n", count,
                count / seconds, all.errors, all.percentile(0.5) / 1000, all.percentile(0.9) / 1000,
                all.percentile(0.99) / 1000, all.percentile(1.0) / 1000);
    for (int kind = 0; kind < MixClient::kKinds; ++kind)
        std::printf("  %-14s %8zu requests, p50 %7.2f ms, p99 %7.2f ms\n", MixClient::kKindNames[kind],
                    byKind[kind].micros.size(), byKind[kind].percentile(0.5) / 1000, byKind[kind].percentile(0.99) / 1000);
    std::printf("server RSS (MiB) at 0, 25, 50, 75 and 100 %% of the run:");
    for (const double at : {0.0, 0.25, 0.5, 0.75, 1.0})
        std::printf(" %.1f", static_cast<double>(memory[static_cast<std::size_t>(at * static_cast<double>(memory.size() - 1))]) / 1024);
    std::printf("\n");
    return all.errors == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    try {
        const Options options = parse(argc, argv);
        if (options.mode == "list")
            return listRun(options);
        if (options.mode == "mix")
            return mixRun(options);
        throw std::invalid_argument("expected list or mix");
    } catch (const std::exception &e) {
        std::cerr << "cloud_load: " << e.what() << "\n";
        return 2;
    }
}
