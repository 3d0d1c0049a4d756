#pragma once
// cpp-httplib's server with its connection handling handed to a
// ConnectionGate: the library still parses, routes and answers each request,
// but only once the gate holds the whole of it, so no request thread ever
// waits on a client. Accepted sockets go to the gate on the accept thread.
#include <httplib.h>

#include <string>

#include "gameserver/ConnectionGate.h"

namespace gameserver {

class GatedHttpServer : public httplib::Server {
 public:
  GatedHttpServer();
  // The gate that takes the accepted sockets; set before listening.
  void SetGate(ConnectionGate* gate) { gate_ = gate; }
  // The library listens with a backlog of 5: a burst of connections beyond
  // it waits a second for the client's SYN to be sent again. Call after bind.
  void WidenBacklog(int backlog);
  // Parses, routes and answers one whole request (the gate's handler).
  bool ServeWhole(int fd, const std::string& request, bool lastRequest, const ConnectionGate::Writer& write);

 private:
  bool process_and_close_socket(socket_t sock) override;

  ConnectionGate* gate_ = nullptr;
};

}  // namespace gameserver
