#!/usr/bin/env python3
"""A city-card service for the tests: HTTPS on 127.0.0.1 (a free port, printed on the first
line of stdout), answering from a script and writing each request it received as one JSON line.

Usage: servidor_tarja_urbana.py CERT KEY SCRIPT LOG
SCRIPT is a JSON object {"GET /botiga/api/v1/targeta/0012": [200, {...}], ...}; a request not
in it answers 404. LOG gets {"method", "path", "headers": {...}, "form": {...}} per request, the
form body parsed with urllib.parse.parse_qs.
"""
import http.server
import json
import ssl
import sys
import urllib.parse

cert, key, script_path, log_path = sys.argv[1:5]
with open(script_path, encoding="utf-8") as f:
    script = json.load(f)


class Handler(http.server.BaseHTTPRequestHandler):
    def _answer(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length).decode("utf-8") if length else ""
        entry = {
            "method": self.command,
            "path": self.path,
            "headers": {h: self.headers.get(h, "") for h in ("X-App-Key", "X-Shop-Key", "Content-Type", "Accept")},
            "form": urllib.parse.parse_qs(body, keep_blank_values=True),
        }
        with open(log_path, "a", encoding="utf-8") as log:
            log.write(json.dumps(entry) + "\n")
        status, payload = script.get(self.command + " " + urllib.parse.unquote(self.path), [404, {}])
        data = json.dumps(payload).encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    do_GET = _answer
    do_POST = _answer

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
server.serve_forever()
