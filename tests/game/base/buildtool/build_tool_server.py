#!/usr/bin/env python3
"""A stand-in build-tool server for the build-tool file system's tests.

Usage: build_tool_server.py FOLDER

Listens on 127.0.0.1 on a free port and prints the port on one line. Serves, relative to FOLDER:
  POST outOfDateFiles?...baseline=crcFile  -> the bytes of FOLDER/out_of_date.bin; the request
                                              body is saved as FOLDER/received_crc.bin
  GET  outOfDateFiles?...baseline=timeStamp -> the bytes of FOLDER/poll.bin (404 when missing);
                                              the request line is appended to FOLDER/polls.txt
  GET  PATH?request=size                    -> FOLDER/sizes/PATH when present, else the byte
                                              count of FOLDER/files/PATH in decimal
  GET  PATH?request=data                    -> the bytes of FOLDER/files/PATH, sent in pieces of
                                              7 bytes so that readers see partial arrivals
Every request line is appended to FOLDER/requests.txt. A missing file answers 404.
"""
import http.server
import os
import sys
import urllib.parse

FOLDER = sys.argv[1]
PIECE = 7


def record(name, line):
    with open(os.path.join(FOLDER, name), "a") as log:
        log.write(line + "\n")


def read(path):
    try:
        with open(path, "rb") as source:
            return source.read()
    except OSError:
        return None


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, body, pieces=False):
        if body is None:
            self.send_response(404)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if not pieces:
            self.wfile.write(body)
            return
        for start in range(0, len(body), PIECE):
            self.wfile.write(body[start:start + PIECE])
            self.wfile.flush()

    def do_POST(self):
        record("requests.txt", "POST " + self.path)
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        with open(os.path.join(FOLDER, "received_crc.bin"), "wb") as received:
            received.write(body)
        if self.path.startswith("/outOfDateFiles?") and "baseline=crcFile" in self.path:
            self.answer(read(os.path.join(FOLDER, "out_of_date.bin")))
            return
        self.answer(None)

    def do_GET(self):
        record("requests.txt", "GET " + self.path)
        parsed = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(parsed.query)
        if parsed.path == "/outOfDateFiles":
            record("polls.txt", self.path)
            self.answer(read(os.path.join(FOLDER, "poll.bin")))
            return
        name = urllib.parse.unquote(parsed.path.lstrip("/"))
        request = query.get("request", [""])[0]
        data = read(os.path.join(FOLDER, "files", name))
        if request == "size":
            size = read(os.path.join(FOLDER, "sizes", name))
            if size is None and data is not None:
                size = str(len(data)).encode()
            self.answer(size)
        elif request == "data":
            self.answer(data, pieces=True)
        else:
            self.answer(None)


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
