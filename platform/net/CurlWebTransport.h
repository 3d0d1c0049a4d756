#pragma once
// The real transport: one libcurl multi handle, driven without threads by
// Poll once per frame. Its connection cache keeps connections alive from one
// request to the next (libcurl sends with TCP_NODELAY). TLS peers are always verified, redirects are not
// followed (a 3xx is an answer like any other), only http and https are
// spoken, and a reply longer than the request's limit fails.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/WebTransport.h"

namespace sl {

class CurlWebTransport final : public WebTransport {
 public:
  CurlWebTransport();
  ~CurlWebTransport() override;
  CurlWebTransport(const CurlWebTransport&) = delete;
  CurlWebTransport& operator=(const CurlWebTransport&) = delete;

  bool Start(const WebTransportRequest& request, std::string& error) override;
  void Poll(std::vector<WebTransportReply>& finished) override;
  void Cancel(int id) override;
  void CloseIdleConnections() override;

  std::size_t ActiveCount() const { return transfers_.size(); }

 private:
  struct Transfer;
  void Remove(Transfer& transfer);
  // A new multi handle: the old one's connection cache goes with it.
  void Reopen();

  void* multi_ = nullptr;  // CURLM*
  std::map<int, std::unique_ptr<Transfer>> transfers_;
  bool closeWhenIdle_ = false;
};

}  // namespace sl
