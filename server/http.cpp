// The HTTP side: Boost.Beast on a few threads, a deadline on every request and answer, bounded headers and bodies, a cap on connections, and one verification thread with a bounded queue.
#include "server/http.h"

#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <condition_variable>
#include <deque>
#include <functional>
#include <iostream>
#include <memory>
#include <thread>

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;

// A client has this long to send a whole request (headers and body) and to take a whole
// answer, and a kept-alive connection is closed when no request begins in it.
constexpr auto request_deadline = std::chrono::seconds(10);
constexpr std::size_t header_bound = 16 * 1024;
// Games waiting for the verification beyond the one it plays; more are refused with 503.
constexpr std::size_t verification_queue_bound = 64;

// The verification's thread: it plays one game at a time (the rules are global state).
struct VerificationQueue {
    std::mutex lock;
    std::condition_variable wake;
    std::deque<std::function<void()>> waiting;
    bool stopping = false;
};

static bool queue_work(VerificationQueue &queue, std::function<void()> work)
{
    std::lock_guard<std::mutex> hold(queue.lock);
    if (queue.waiting.size() >= verification_queue_bound || queue.stopping)
        return false;
    queue.waiting.push_back(std::move(work));
    queue.wake.notify_one();
    return true;
}

static void run_verifications(VerificationQueue &queue)
{
    for (;;) {
        std::function<void()> work;
        {
            std::unique_lock<std::mutex> hold(queue.lock);
            queue.wake.wait(hold, [&] { return queue.stopping || !queue.waiting.empty(); });
            if (queue.waiting.empty())
                return;
            work = std::move(queue.waiting.front());
            queue.waiting.pop_front();
        }
        work();
    }
}

// Each answering thread runs an io_context of its own, and the connections are dealt out to
// them in turn: a connection's reads and writes stay on one thread, and the threads share no
// event queue.
struct Server {
    Api &api;
    std::vector<std::unique_ptr<net::io_context>> threads_io;
    std::size_t next_io = 0;
    tcp::acceptor acceptor;
    VerificationQueue verifications;
    std::atomic<int> connections{0};
    int connection_cap;

    Server(Api &a, int threads, int cap) : api(a), threads_io(make_io(threads)), acceptor(*threads_io[0]), connection_cap(cap) {}
    static std::vector<std::unique_ptr<net::io_context>> make_io(int threads)
    {
        std::vector<std::unique_ptr<net::io_context>> made;
        for (int i = 0; i < threads; ++i)
            made.push_back(std::make_unique<net::io_context>(1));
        return made;
    }
};

// One connection: read a request, answer it, again while the client keeps it alive.
struct Connection : std::enable_shared_from_this<Connection> {
    Server &server;
    beast::tcp_stream stream;
    beast::flat_buffer buffer;
    std::optional<http::request_parser<http::string_body>> parser;
    http::response<http::string_body> response;
    std::string address;

    Connection(Server &s, tcp::socket socket) : server(s), stream(std::move(socket))
    {
        ++server.connections;
        beast::error_code ignored;
        address = stream.socket().remote_endpoint(ignored).address().to_string();
    }
    ~Connection() { --server.connections; }
};

static void read_request(const std::shared_ptr<Connection> &connection);

static void send_response(const std::shared_ptr<Connection> &connection, const ApiResponse &answer, bool keep_alive,
                          bool head)
{
    http::response<http::string_body> &response = connection->response;
    response = {};
    response.version(11);
    response.result(static_cast<http::status>(answer.status));
    response.set(http::field::server, "kolvane-server");
    response.set(http::field::content_type, answer.content_type);
    for (const auto &header : answer.headers)
        response.set(header.first, header.second);
    response.body() = answer.body;
    response.keep_alive(keep_alive);
    response.prepare_payload();
    if (head)
        response.body().clear();
    connection->stream.expires_after(request_deadline);
    http::async_write(connection->stream, response,
                      [connection, keep_alive](beast::error_code error, std::size_t) {
                          if (error || !keep_alive) {
                              beast::error_code ignored;
                              connection->stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
                              return;
                          }
                          read_request(connection);
                      });
}

static ApiRequest api_request_of(const http::request<http::string_body> &request, const std::string &address)
{
    ApiRequest made;
    made.method = std::string(request.method_string());
    made.target = std::string(request.target());
    made.address = address;
    made.forwarded_for = std::string(request["X-Forwarded-For"]);
    made.if_none_match = std::string(request[http::field::if_none_match]);
    made.body = request.body();
    return made;
}

// An error of the reading that deserves an answer before the connection closes: too large a
// body or headers, or a request that is not HTTP. A timeout or a closed connection gets none.
static std::optional<ApiResponse> read_refusal(beast::error_code error)
{
    if (error == http::error::body_limit)
        return api_error(413, "the body is larger than " + std::to_string(request_body_bound) + " bytes");
    if (error == http::error::header_limit)
        return api_error(431, "the request's headers are larger than " + std::to_string(header_bound) + " bytes");
    if (error.category() == make_error_code(http::error::bad_target).category() && error != http::error::end_of_stream
        && error != http::error::partial_message)
        return api_error(400, "the request is not one HTTP/1.1 can read");
    return std::nullopt;
}

static void answer_request(const std::shared_ptr<Connection> &connection)
{
    const http::request<http::string_body> &request = connection->parser->get();
    const ApiRequest api_request = api_request_of(request, connection->address);
    const bool keep_alive = request.keep_alive();
    const bool head = request.method() == http::verb::head;
    std::optional<ApiResponse> refusal = api_refuse_early(connection->server.api, api_request);
    if (refusal) {
        send_response(connection, *refusal, keep_alive, head);
        return;
    }
    if (!api_runs_verification(api_request)) {
        send_response(connection, api_answer(connection->server.api, api_request), keep_alive, head);
        return;
    }
    // The game is played on the verification's thread; its answer is written back on the
    // connection's own executor.
    const bool queued = queue_work(connection->server.verifications, [connection, api_request, keep_alive] {
        ApiResponse answer = api_answer(connection->server.api, api_request);
        net::post(connection->stream.get_executor(), [connection, answer, keep_alive] {
            send_response(connection, answer, keep_alive, false);
        });
    });
    if (!queued) {
        ApiResponse busy = api_error(503, "the server is busy playing other games again: try again in a minute");
        busy.headers.push_back({"Retry-After", "60"});
        send_response(connection, busy, keep_alive, false);
    }
}

static void read_request(const std::shared_ptr<Connection> &connection)
{
    connection->parser.emplace();
    connection->parser->header_limit(header_bound);
    connection->parser->body_limit(request_body_bound);
    connection->stream.expires_after(request_deadline);
    http::async_read(connection->stream, connection->buffer, *connection->parser,
                     [connection](beast::error_code error, std::size_t) {
                         if (!error) {
                             answer_request(connection);
                             return;
                         }
                         std::optional<ApiResponse> refusal = read_refusal(error);
                         if (refusal)
                             send_response(connection, *refusal, false, false);
                     });
}

static void accept_connections(Server &server)
{
    net::io_context &io = *server.threads_io[server.next_io++ % server.threads_io.size()];
    server.acceptor.async_accept(io, [&server](beast::error_code error, tcp::socket socket) {
        if (error == net::error::operation_aborted)
            return;
        if (!error) {
            if (server.connections.load() >= server.connection_cap) {
                // Over the cap: closed at once, before any of it is read.
                beast::error_code ignored;
                socket.close(ignored);
            } else {
                read_request(std::make_shared<Connection>(server, std::move(socket)));
            }
        }
        accept_connections(server);
    });
}

static bool open_acceptor(Server &server, const ServerOptions &options, std::string &error)
{
    beast::error_code code;
    const net::ip::address address = net::ip::make_address(options.listen_address, code);
    if (code) {
        error = "cannot listen on " + options.listen_address + ": not an IP address";
        return false;
    }
    const tcp::endpoint endpoint(address, options.listen_port);
    server.acceptor.open(endpoint.protocol(), code);
    if (!code)
        server.acceptor.set_option(net::socket_base::reuse_address(true), code);
    if (!code)
        server.acceptor.bind(endpoint, code);
    if (!code)
        server.acceptor.listen(net::socket_base::max_listen_connections, code);
    if (code) {
        error = "cannot listen on " + options.listen_address + ":" + std::to_string(options.listen_port) + ": "
                + code.message();
        return false;
    }
    return true;
}

bool serve(Api &api, const ServerOptions &options, std::string &error)
{
    Server server(api, options.threads, options.connection_cap);
    if (!open_acceptor(server, options, error))
        return false;
    net::signal_set signals(*server.threads_io[0], SIGINT, SIGTERM);
    signals.async_wait([&server](beast::error_code, int) {
        for (const auto &io : server.threads_io)
            io->stop();
    });
    std::cout << "kolvane-server: listening on " << options.listen_address << ":"
              << server.acceptor.local_endpoint().port() << std::endl;
    accept_connections(server);
    std::thread verifier([&server] { run_verifications(server.verifications); });
    // Each io_context runs until it is stopped, with or without connections.
    std::vector<net::executor_work_guard<net::io_context::executor_type>> keep_running;
    for (const auto &io : server.threads_io)
        keep_running.push_back(net::make_work_guard(*io));
    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < server.threads_io.size(); ++i)
        threads.emplace_back([&server, i] { server.threads_io[i]->run(); });
    server.threads_io[0]->run();
    for (std::thread &thread : threads)
        thread.join();
    {
        std::lock_guard<std::mutex> hold(server.verifications.lock);
        server.verifications.stopping = true;
        server.verifications.waiting.clear();
        server.verifications.wake.notify_all();
    }
    verifier.join();
    return true;
}
