// The floor for the local cloud's request benchmarks: the same HTTP library with the same
// connection settings, answering a fixed body on every GET and doing nothing else. What the
// cloud costs beyond it is its own work (token check, query, JSON).
//
//   floor_http_server BODY_FILE       prints "... listening on http://127.0.0.1:PORT"

#include <httplib.h>

#include <sys/socket.h>

#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::cerr << "usage: floor_http_server BODY_FILE\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string body = text.str();

    httplib::Server server;
    server.new_task_queue = [] { return new httplib::ThreadPool(128); };
    server.set_tcp_nodelay(true);
    server.set_keep_alive_max_count(1000000);
    socket_t listening = INVALID_SOCKET;
    server.set_socket_options([&listening](socket_t socket) {
        httplib::default_socket_options(socket);
        listening = socket;
    });
    server.Get(R"(/.*)", [&body](const httplib::Request &, httplib::Response &res) {
        res.status = 200;
        res.set_content(body, "application/json");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0 || ::listen(listening, SOMAXCONN) != 0)
        return 1;
    std::cout << "floor_http_server listening on http://127.0.0.1:" << port << std::endl;
    return server.listen_after_bind() ? 0 : 1;
}
