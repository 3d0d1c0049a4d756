#pragma once
// The game server's HTTP server: the library's server with its connection
// handling replaced. A reply goes out the moment it is written (TCP_NODELAY;
// without it the body waits behind the headers for the client's delayed
// acknowledgement, about 40 ms per request on a reused connection). A
// connection kept alive between requests sleeps in poll() until the client
// writes, its keep-alive time runs out or the server stops; stopping wakes
// every such connection at once, so a stop never waits for idle clients and
// an idle server does no work at all.
#include <httplib.h>

#include <atomic>

namespace gameserver {

class HttpServer : public httplib::Server {
 public:
  HttpServer();
  ~HttpServer() override;
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Stops listening and ends every connection that waits for its next
  // request; a request being handled is answered first, with
  // "Connection: close". Safe to call more than once.
  void StopServing();

 private:
  bool process_and_close_socket(socket_t sock) override;
  // Sleeps until the connection has bytes to read (true) or its keep-alive
  // time ran out, it closed or the server is stopping (false).
  bool WaitForRequest(socket_t sock, bool buffered) const;

  int wakeFd_ = -1;  // eventfd, readable from the moment the server stops
  std::atomic<bool> stopping_{false};
};

}  // namespace gameserver
