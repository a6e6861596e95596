#!/usr/bin/env python3
"""A throwaway HTTPS server on 127.0.0.1 for the map-pack download tests.

Usage: https_server.py WORKDIR

Makes, in WORKDIR, a test CA (ca.pem), a second CA that signed nothing the
server shows (other_ca.pem), a server certificate for 127.0.0.1 and one for
another host name, both signed by the test CA. Serves WORKDIR/www on two
random ports, the first with the right certificate, the second with the
other host's, and prints "ready PORT OTHER_PORT". Each request path is
appended to WORKDIR/requests.log.

For a file F below www:
  F missing          404
  F.redirect         302 to the address the file holds
  F.gzip, F.deflate  the body is sent so encoded; 406 when the request's
                     Accept-Encoding does not name the encoding
  F.slow             the first bytes are sent, the rest after 5 seconds

The server ends when its standard input closes, or after 10 minutes.
"""
import gzip
import http.server
import os
import ssl
import subprocess
import sys
import threading
import time
import zlib

LIFETIME_SECONDS = 600


def openssl(*args, cwd):
    subprocess.run(["openssl", *args], cwd=cwd, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def make_ca(name, cwd):
    openssl("req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
            "-nodes", "-keyout", f"{name}.key", "-out", f"{name}.pem", "-days", "2",
            "-subj", f"/CN=zr test {name}",
            "-addext", "basicConstraints=critical,CA:TRUE",
            "-addext", "keyUsage=critical,keyCertSign,cRLSign", cwd=cwd)


def make_server_cert(name, alt_name, cwd):
    openssl("req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
            "-keyout", f"{name}.key", "-out", f"{name}.csr", "-subj", f"/CN={name}", cwd=cwd)
    with open(os.path.join(cwd, f"{name}.ext"), "w") as ext:
        ext.write(f"subjectAltName={alt_name}\nextendedKeyUsage=serverAuth\n"
                  "basicConstraints=CA:FALSE\n")
    openssl("x509", "-req", "-in", f"{name}.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
            "-CAcreateserial", "-out", f"{name}.pem", "-days", "2",
            "-extfile", f"{name}.ext", cwd=cwd)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    docroot = ""
    log_path = ""
    log_lock = threading.Lock()

    def log_message(self, *args):
        pass

    def do_GET(self):
        with self.log_lock, open(self.log_path, "a") as log:
            log.write(self.path + "\n")
        rel = self.path.split("?", 1)[0].lstrip("/")
        path = os.path.normpath(os.path.join(self.docroot, rel))
        if not path.startswith(self.docroot + os.sep):
            return self.reply(403, b"")
        if os.path.exists(path + ".redirect"):
            with open(path + ".redirect") as f:
                return self.reply(302, b"", [("Location", f.read().strip())])
        if not os.path.isfile(path):
            return self.reply(404, b"not found")
        with open(path, "rb") as f:
            body = f.read()
        headers = []
        accepted = [e.split(";")[0].strip() for e in self.headers.get("Accept-Encoding", "").split(",")]
        for encoding, encode in (("gzip", gzip.compress), ("deflate", zlib.compress)):
            if os.path.exists(path + "." + encoding):
                if encoding not in accepted:
                    return self.reply(406, b"not acceptable")
                body = encode(body)
                headers.append(("Content-Encoding", encoding))
        self.reply(200, body, headers, slow=os.path.exists(path + ".slow"))

    def reply(self, status, body, headers=(), slow=False):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        try:
            if slow:
                self.wfile.write(body[:4])
                self.wfile.flush()
                time.sleep(5)
                body = body[4:]
            self.wfile.write(body)
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
            pass


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass  # refused handshakes are what some tests are about


def serve(cert, key):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server = Server(("127.0.0.1", 0), Handler)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server.server_address[1]


def main():
    work = os.path.abspath(sys.argv[1])
    www = os.path.join(work, "www")
    os.makedirs(www, exist_ok=True)
    make_ca("ca", work)
    make_ca("other_ca", work)
    make_server_cert("server", "IP:127.0.0.1", work)
    make_server_cert("wrong", "DNS:other.invalid", work)
    Handler.docroot = www
    Handler.log_path = os.path.join(work, "requests.log")
    open(Handler.log_path, "w").close()
    port = serve(os.path.join(work, "server.pem"), os.path.join(work, "server.key"))
    other = serve(os.path.join(work, "wrong.pem"), os.path.join(work, "wrong.key"))
    print(f"ready {port} {other}", flush=True)
    # Ends with the test that started it, or on its own.
    watcher = threading.Thread(target=sys.stdin.read, daemon=True)
    watcher.start()
    watcher.join(LIFETIME_SECONDS)


if __name__ == "__main__":
    main()
