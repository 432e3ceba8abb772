#!/usr/bin/env python3
"""A stand-in for the local Discord client's IPC socket, for the benchmark: answers the handshake with READY
and every command with an answer frame, like the real client, until killed. Usage: fakediscord.py SOCKET_PATH"""
import json
import os
import socket
import struct
import sys
import threading


def read_exactly(conn, n):
    data = b""
    while len(data) < n:
        chunk = conn.recv(n - len(data))
        if not chunk:
            raise EOFError
        data += chunk
    return data


def send(conn, op, payload):
    body = json.dumps(payload).encode()
    conn.sendall(struct.pack("<II", op, len(body)) + body)


def serve(conn):
    try:
        while True:
            op, length = struct.unpack("<II", read_exactly(conn, 8))
            message = json.loads(read_exactly(conn, length) or b"{}")
            if op == 0:
                send(conn, 1, {"cmd": "DISPATCH", "evt": "READY", "data": {"v": 1}})
            elif op == 2:
                return
            else:
                send(conn, 1, {"cmd": message.get("cmd"), "nonce": message.get("nonce"), "data": {}})
    except (EOFError, OSError):
        pass
    finally:
        conn.close()


def main():
    path = sys.argv[1]
    if os.path.exists(path):
        os.unlink(path)
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(path)
    server.listen(4)
    while True:
        conn, _ = server.accept()
        threading.Thread(target=serve, args=(conn,), daemon=True).start()


if __name__ == "__main__":
    main()
