/*
 * Serves HTTPS on the loopback address with a certificate made afresh for each server. The
 * constructor creates key, certificate, TLS context and listening socket, then starts one thread
 * that accepts clients and answers them one after another. Each answer reads a request, records
 * its path, asks the handler for a response and sends it, whole, cut short or byte by byte. The
 * recorded paths are shared with the test's thread under a mutex.
 */
#include "support/tls_test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <stdexcept>

namespace veldrun::testing {

namespace {

void check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test TLS server: ") + what);
}

void addExtension(X509* cert, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  // The certificate is passed as both issuer and subject because it signs itself.
  X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  check(extension && X509_add_ext(cert, extension, -1), "certificate extension");
  X509_EXTENSION_free(extension);
}

std::string statusText(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 404:
      return "Not Found";
    default:
      return "Status";
  }
}

}  // namespace

struct TlsTestServer::Tls {
  SSL_CTX* context = nullptr;
  ~Tls() { SSL_CTX_free(context); }
};

TlsTestServer::TlsTestServer(Handler handler) : handler_(std::move(handler)), tls_(std::make_unique<Tls>()) {
  // A client that hangs up mid-answer must end that answer, not the test.
  ::signal(SIGPIPE, SIG_IGN);
  EVP_PKEY* key = EVP_EC_gen("P-256");
  check(key, "key");
  X509* cert = X509_new();
  // The field counts from zero, so 2 means X.509 version 3, which extensions require.
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
  // Validity begins an hour ago, so a slight clock difference does not make the certificate look
  // not yet valid.
  X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
  X509_set_pubkey(cert, key);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                             -1, -1, 0);
  // Issuer equals subject, and CA:TRUE below lets a client use the written file as its trust root.
  X509_set_issuer_name(cert, name);
  addExtension(cert, NID_basic_constraints, "critical,CA:TRUE");
  addExtension(cert, NID_key_usage, "critical,keyCertSign,digitalSignature");
  // Clients match the host against these names; the IP entry is the one that fits the addresses
  // url() builds.
  addExtension(cert, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
  check(X509_sign(cert, key, EVP_sha256()) > 0, "signing");

  certificate_ = dir_ / "test-ca.pem";
  FILE* out = std::fopen(certificate_.c_str(), "w");
  check(out && PEM_write_X509(out, cert), "writing the certificate");
  std::fclose(out);

  tls_->context = SSL_CTX_new(TLS_server_method());
  check(tls_->context && SSL_CTX_use_certificate(tls_->context, cert) == 1 &&
            SSL_CTX_use_PrivateKey(tls_->context, key) == 1,
        "context");
  // The context holds its own references to certificate and key, so the local ones can be
  // released.
  X509_free(cert);
  EVP_PKEY_free(key);

  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  check(::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::listen(listener_, 8) == 0,
        "listening");
  // The bind left the port at 0, so the system picked a free one; it is read back here for url().
  socklen_t length = sizeof address;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  // Started last, because serve() uses the listener and the TLS context at once.
  thread_ = std::thread([this] { serve(); });
}

TlsTestServer::~TlsTestServer() {
  // The order matters: the flag ends the loop, join waits for the answer in progress, and only
  // then is the listener closed, so the thread never polls a closed descriptor.
  stopping_ = true;
  thread_.join();
  ::close(listener_);
}

std::string TlsTestServer::url(const std::string& path) const {
  return "https://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> TlsTestServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void TlsTestServer::serve() {
  while (!stopping_) {
    pollfd waiting{listener_, POLLIN, 0};
    // The 50 ms limit lets an idle loop notice `stopping_` soon; without it the destructor could
    // wait forever for a client.
    if (::poll(&waiting, 1, 50) <= 0) continue;
    int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    answer(client);
    ::close(client);
  }
}

void TlsTestServer::answer(int client) {
  // Each receive gives up after five seconds, so a silent client cannot hold the only serving
  // thread.
  timeval timeout{5, 0};
  ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  SSL* ssl = SSL_new(tls_->context);
  SSL_set_fd(ssl, client);
  if (SSL_accept(ssl) != 1) {
    SSL_free(ssl);
    return;
  }
  std::string request;
  char buffer[4096];
  // Reads up to the blank line that ends the headers; a request body is not waited for.
  while (request.find("\r\n\r\n") == std::string::npos) {
    int n = SSL_read(ssl, buffer, sizeof buffer);
    if (n <= 0) break;
    request.append(buffer, static_cast<size_t>(n));
  }
  std::string path;
  if (size_t space = request.find(' '); space != std::string::npos) {
    // Takes the text between the first two spaces: in "GET /a.bin HTTP/1.1" they are at 3 and 10,
    // so six characters from 4 give "/a.bin".
    path = request.substr(space + 1, request.find(' ', space + 1) - space - 1);
  }
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(path);
  }
  // Runs on the server's thread and outside the lock, so a handler may take its time without
  // blocking requests().
  TestHttpResponse response = handler_(path);
  std::string head =
      "HTTP/1.1 " + std::to_string(response.status) + " " + statusText(response.status) + "\r\n";
  // A Content-Length from the handler wins, which lets a test announce a length that differs from
  // the body.
  bool lengthGiven = false;
  for (const auto& [name, value] : response.headers) {
    head += name + ": " + value + "\r\n";
    lengthGiven |= name == "Content-Length";
  }
  if (!lengthGiven) head += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
  head += "Connection: close\r\n\r\n";
  bool ok = SSL_write(ssl, head.data(), static_cast<int>(head.size())) > 0;
  // The announced length stays unchanged when the body is cut: 300 of 1000 bytes sent still
  // carries Content-Length 1000. `cutAfter` must not exceed the body size.
  size_t sent = response.cutAfter.value_or(response.body.size());
  if (response.drip) {
    // One write per byte with a pause after each; a failed write or a stopping server ends it
    // early.
    for (size_t i = 0; ok && i < sent && !stopping_; ++i) {
      ok = SSL_write(ssl, response.body.data() + i, 1) > 0;
      std::this_thread::sleep_for(*response.drip);
    }
  } else if (ok && sent > 0) {
    SSL_write(ssl, response.body.data(), static_cast<int>(sent));
  }
  SSL_shutdown(ssl);
  SSL_free(ssl);
}

}  // namespace veldrun::testing
