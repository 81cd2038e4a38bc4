#!/usr/bin/python3
"""SMTP listeners on loopback for the mail-queue tests.

Usage: servidor_smtp.py FOLDER
Starts, on free ports of 127.0.0.1:
  plain     no TLS, no AUTH
  starttls  offers STARTTLS; AUTH (user "usuari", password from FOLDER/clau.txt) only after TLS
  tls       TLS from the first byte, AUTH required
with a self-signed certificate for localhost / 127.0.0.1 written to FOLDER/cert.pem.
Each message goes to FOLDER/<listener>-<n>.eml; each connection adds a line to
FOLDER/<listener>.connexions. A recipient beginning with "rebutja" is answered 550; one
beginning with "lent" makes the DATA answer wait 30 seconds. Prints one JSON line with the
ports, then serves until its standard input closes.
"""
import asyncio
import json
import os
import ssl
import subprocess
import sys
import threading

from aiosmtpd.smtp import SMTP, AuthResult

carpeta = sys.argv[1]
cert = os.path.join(carpeta, "cert.pem")
clau = os.path.join(carpeta, "key.pem")
subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", clau, "-out", cert,
                "-days", "2", "-subj", "/CN=localhost",
                "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1"],
               check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
contrasenya = open(os.path.join(carpeta, "clau.txt")).read().strip() if os.path.exists(
    os.path.join(carpeta, "clau.txt")) else "secret"
context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
context.load_cert_chain(cert, clau)


class Gestor:
    def __init__(self, nom):
        self.nom = nom
        self.n = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.startswith("rebutja"):
            return "550 Mailbox unavailable"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        if any(a.startswith("lent") for a in envelope.rcpt_tos):
            await asyncio.sleep(30)
        self.n += 1
        with open(os.path.join(carpeta, "%s-%d.eml" % (self.nom, self.n)), "wb") as f:
            f.write(envelope.original_content or envelope.content)
        return "250 Message accepted"


def autenticador(server, session, envelope, mechanism, auth_data):
    ok = getattr(auth_data, "login", None) == b"usuari" and getattr(auth_data, "password", None) == contrasenya.encode()
    return AuthResult(success=ok, handled=False)


class Comptador(SMTP):
    def connection_made(self, transport):
        # STARTTLS calls this again for the same connection: only the first call counts.
        if getattr(self, "transport", None) is None:
            with open(os.path.join(carpeta, self.event_handler.nom + ".connexions"), "a") as f:
                f.write("1\n")
        super().connection_made(transport)


async def principal():
    loop = asyncio.get_running_loop()
    ports = {}
    fabriques = {
        "plain": (lambda: Comptador(Gestor_plain, auth_required=False), None),
        "starttls": (lambda: Comptador(Gestor_starttls, tls_context=context, require_starttls=True,
                                       auth_required=True, auth_require_tls=True, authenticator=autenticador), None),
        "tls": (lambda: Comptador(Gestor_tls, auth_required=True, auth_require_tls=False,
                                  authenticator=autenticador), context),
    }
    servidors = []
    for nom, (fabrica, ssl_ctx) in fabriques.items():
        s = await loop.create_server(fabrica, "127.0.0.1", 0, ssl=ssl_ctx)
        servidors.append(s)
        ports[nom] = s.sockets[0].getsockname()[1]
    print(json.dumps(ports), flush=True)
    final = loop.create_future()
    threading.Thread(target=lambda: (sys.stdin.read(), loop.call_soon_threadsafe(final.set_result, None)),
                     daemon=True).start()
    await final


Gestor_plain = Gestor("plain")
Gestor_starttls = Gestor("starttls")
Gestor_tls = Gestor("tls")
asyncio.run(principal())
