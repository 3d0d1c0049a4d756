/*
 * Runs web requests side by side on one libcurl multi handle, without blocking the caller. Start
 * sets up a Transfer and adds it to the handle; repeated calls to Poll move the data and hand back
 * finished replies. Each Transfer stays in transfers_ until it finishes, is cancelled or the
 * transport is destroyed. It frees no libcurl objects itself, so Remove must run before it is
 * dropped.
 */
#include "platform/net/CurlWebTransport.h"

#include <curl/curl.h>

#include <mutex>

#include "platform/core/Log.h"

namespace sl {

namespace {

// The global set-up has to precede other libcurl use and is shared by all transports, so it runs
// once per process.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] {
    CURLcode rc = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (rc != CURLE_OK) Log::Error(std::string("libcurl initialisation failed: ") + curl_easy_strerror(rc));
  });
}

}  // namespace

struct CurlWebTransport::Transfer {
  int id = 0;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string body;  // the POST body; libcurl reads it in place
  std::string reply;
  std::size_t maxReplyBytes = 0;
  bool overflow = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  // libcurl calls this for each piece of the reply. The limit is tested before appending, so reply
  // never grows past maxReplyBytes: with 90 of 100 bytes held, a piece of 20 is refused whole.
  static size_t OnData(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    size_t n = size * count;
    if (t->reply.size() + n > t->maxReplyBytes) {
      t->overflow = true;
      return 0;  // makes libcurl abort the transfer
    }
    t->reply.append(data, n);
    return n;
  }
};

CurlWebTransport::CurlWebTransport() {
  GlobalInit();
  multi_ = curl_multi_init();
  if (!multi_) Log::Error("libcurl: cannot create a multi handle; every web request will fail");
}

CurlWebTransport::~CurlWebTransport() {
  // The easy handles leave the multi handle before it is cleaned up, the order libcurl asks for.
  for (auto& [id, transfer] : transfers_) Remove(*transfer);
  transfers_.clear();
  if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void CurlWebTransport::Remove(Transfer& t) {
  if (t.easy) {
    if (multi_) curl_multi_remove_handle(static_cast<CURLM*>(multi_), t.easy);
    curl_easy_cleanup(t.easy);
    t.easy = nullptr;
  }
  // The list is freed after the easy handle because libcurl uses it without making a copy.
  curl_slist_free_all(t.headers);
  t.headers = nullptr;
}

bool CurlWebTransport::Start(const WebTransportRequest& request, std::string& error) {
  if (!multi_) {
    error = "libcurl is not available";
    return false;
  }
  auto t = std::make_unique<Transfer>();
  t->id = request.id;
  t->maxReplyBytes = request.maxReplyBytes;
  t->easy = curl_easy_init();
  if (!t->easy) {
    error = "libcurl: cannot create a transfer";
    return false;
  }
  CURL* e = t->easy;
  // Rounds to the nearest millisecond: 2.5 seconds become 2500. A result of 0 is raised to 1
  // below, since libcurl reads 0 as no time limit, or as its default for connecting.
  const long timeoutMs = static_cast<long>(request.timeoutSeconds * 1000.0 + 0.5);
  curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  // A redirect is not followed; the caller gets its 3xx status as the answer.
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs > 0 ? timeoutMs : 1L);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs > 0 ? timeoutMs : 1L);
  // Stops early when the server announces too large a size; OnData enforces the limit when no size
  // is known ahead.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxReplyBytes));
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::OnData);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
  // Lets Poll find the Transfer from the easy handle. The pointer stays valid because the object
  // is on the heap and only its owner changes.
  curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());

  if (request.body) {
    t->body = *request.body;
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    // libcurl does not copy this data, so the body is first stored in the Transfer, which lives as
    // long as the request. The explicit size allows zero bytes inside it.
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->body.data());
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->body.size()));
  } else {
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  }

  // Only the headers asked for: libcurl's own "Expect: 100-continue" would
  // hold every larger POST for a second against servers that ignore it.
  for (const auto& h : request.headers) {
    // libcurl sends a header without a value only when written as "Name;", while "Name:" would
    // suppress it.
    std::string line = h.value.empty() ? h.name + ";" : h.name + ": " + h.value;
    // A failed append returns null and leaves the old list intact, so t->headers is replaced only
    // on success and Remove can still free it.
    curl_slist* next = curl_slist_append(t->headers, line.c_str());
    if (!next) {
      error = "libcurl: out of memory for headers";
      Remove(*t);
      return false;
    }
    t->headers = next;
  }
  if (!FindWebHeader(request.headers, "Expect")) {
    if (curl_slist* next = curl_slist_append(t->headers, "Expect:")) t->headers = next;
  }
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);

  CURLMcode mc = curl_multi_add_handle(static_cast<CURLM*>(multi_), e);
  if (mc != CURLM_OK) {
    error = std::string("libcurl: ") + curl_multi_strerror(mc);
    Remove(*t);
    return false;
  }
  transfers_[request.id] = std::move(t);
  return true;
}

void CurlWebTransport::Poll(std::vector<WebTransportReply>& finished) {
  if (!multi_ || transfers_.empty()) return;
  auto* multi = static_cast<CURLM*>(multi_);
  int running = 0;
  // Does what can be done now and returns without waiting, so progress depends on Poll being
  // called again.
  CURLMcode mc = curl_multi_perform(multi, &running);
  if (mc != CURLM_OK) Log::Error(std::string("libcurl: ") + curl_multi_strerror(mc));

  int queued = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
    if (msg->msg != CURLMSG_DONE) continue;
    Transfer* t = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
    if (!t) continue;
    CURLcode rc = msg->data.result;
    WebTransportReply reply;
    reply.id = t->id;
    // Any HTTP status counts as answered, a 404 too; the other branches are transfers that broke
    // off.
    if (rc == CURLE_OK) {
      long status = 0;
      curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
      reply.answered = true;
      reply.status = status;
      reply.body = std::move(t->reply);
    } else if (rc == CURLE_OPERATION_TIMEDOUT) {
      reply.timedOut = true;
    } else if (t->overflow || rc == CURLE_FILESIZE_EXCEEDED) {
      reply.error = "reply larger than " + std::to_string(t->maxReplyBytes) + " bytes";
    } else {
      reply.error = t->errorBuffer[0] ? std::string(t->errorBuffer) : std::string(curl_easy_strerror(rc));
    }
    // Copied out because erase destroys the Transfer that t points to.
    const int id = t->id;
    Remove(*t);  // invalidates msg; nothing below reads it
    transfers_.erase(id);
    finished.push_back(std::move(reply));
  }
  if (closeWhenIdle_ && transfers_.empty()) Reopen();
}

// The multi handle owns the pool of open connections, so replacing it closes them. With transfers
// running this waits for a Poll that finishes the last one.
void CurlWebTransport::CloseIdleConnections() {
  if (transfers_.empty()) {
    Reopen();
  } else {
    closeWhenIdle_ = true;
  }
}

// Call only with no transfers left, as their easy handles would still belong to the old multi
// handle.
void CurlWebTransport::Reopen() {
  closeWhenIdle_ = false;
  if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
  multi_ = curl_multi_init();
  if (!multi_) Log::Error("libcurl: cannot create a multi handle; every web request will fail");
}

// An unknown or already finished id is ignored. A cancelled request yields no reply from Poll.
void CurlWebTransport::Cancel(int id) {
  auto it = transfers_.find(id);
  if (it == transfers_.end()) return;
  Remove(*it->second);
  transfers_.erase(it);
}

}  // namespace sl
