#!/usr/bin/python3
"""smtpsink: an SMTP server on loopback for the mail transport's tests.

Prints "tcp 127.0.0.1:PORT" and "ready" once it listens. Each accepted message is kept in the
spool folder as N.envelope (JSON: helo, mail_from, rcpt_tos in order, auth_user, tls) and N.eml
(the data as received, after dot removal). sessions.log gets one line per connection event
("connect", "command VERB", "close"); AUTH arguments are never written.

Stages (for --silent-at, --drop-at, --bad-reply-at, --reply-at): greeting, helo, mail, rcpt, data
(the reply to DATA), eod (the reply to the end of the data), quit. --drop-at eod closes the line
after the message was kept, before its reply; --discard-at-eod closes it there without keeping it. --close-in-text and --stop-reading-in-text fail
inside the message text; with them the sink reads through a small receive buffer, so that a
client cannot get much more than the text read so far off its hands.
"""
import argparse
import asyncio
import json
import logging
import os
import signal
import socket
import ssl
import struct
import sys
import warnings

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

STAGES = ("greeting", "helo", "mail", "rcpt", "data", "eod", "quit")


def parse_args(argv):
    p = argparse.ArgumentParser(description="SMTP test peer on loopback")
    p.add_argument("--port", type=int, default=0, help="port to listen on (0: any free port)")
    p.add_argument("--spool", required=True, help="folder for the deliveries and sessions.log")
    p.add_argument("--starttls", nargs=2, metavar=("CERT", "KEY"),
                   help="offer STARTTLS with this certificate and key, and require it")
    p.add_argument("--auth", metavar="USER:PASSWORD", help="require AUTH (LOGIN or PLAIN) with this account")
    p.add_argument("--refuse-rcpt", action="append", default=[], metavar="ADDRESS",
                   help="answer RCPT TO for this address with 550")
    p.add_argument("--refuse-mail", type=int, metavar="CODE", help="answer MAIL FROM with this code")
    p.add_argument("--refuse-data", type=int, metavar="CODE", help="answer the end of the data with this code (451, 554)")
    p.add_argument("--multiline", action="store_true", help="answer every reply in three lines")
    p.add_argument("--silent-at", choices=STAGES, help="send no reply at this stage and keep the line open")
    p.add_argument("--drop-at", choices=STAGES, help="close the connection instead of replying at this stage")
    p.add_argument("--bad-reply-at", choices=STAGES, help="reply with a line without a code at this stage")
    p.add_argument("--slow-at", nargs=2, metavar=("STAGE", "SECONDS"),
                   help="wait this long before replying at this stage")
    p.add_argument("--reply-at", nargs=2, metavar=("STAGE", "LINE"),
                   help="answer this stage with this line instead (221 Bye, 252 Maybe)")
    p.add_argument("--discard-at-eod", action="store_true",
                   help="close the line at the end of the data without keeping the message or replying")
    p.add_argument("--close-in-text", type=int, metavar="N",
                   help="reset the connection once N bytes of the message text have been read")
    p.add_argument("--stop-reading-in-text", type=int, metavar="N",
                   help="read no more once N bytes of the message text have been read; the line stays open")
    p.add_argument("--fault-sessions", type=int, metavar="K",
                   help="the faults and refusals (all but --refuse-rcpt) hold for the first K connections only")
    p.add_argument("--no-listen", action="store_true", help="print a free port and listen on nothing")
    p.add_argument("--exit-on-stdin-close", action="store_true", help="end when standard input closes")
    return p.parse_args(argv)


class Spool:
    def __init__(self, folder):
        self.folder = folder
        os.makedirs(folder, exist_ok=True)
        # A restart on the same folder goes on after the deliveries already kept.
        self.count = 0
        self.sessions = 0
        while os.path.exists(os.path.join(folder, "%d.envelope" % (self.count + 1))):
            self.count += 1

    def log(self, line):
        with open(os.path.join(self.folder, "sessions.log"), "a", encoding="utf-8") as f:
            f.write(line + "\n")

    def keep(self, envelope, content):
        self.count += 1
        base = os.path.join(self.folder, str(self.count))
        with open(base + ".eml", "wb") as f:
            f.write(content)
        with open(base + ".envelope.tmp", "w", encoding="utf-8") as f:
            json.dump(envelope, f)
        os.replace(base + ".envelope.tmp", base + ".envelope")  # the envelope appears last


class Handler:
    def __init__(self, opts, spool):
        self.opts = opts
        self.spool = spool

    async def handle_MAIL(self, server, session, envelope, address, mail_options):
        if server.faulty and self.opts.refuse_mail:
            return "%d Sender refused" % self.opts.refuse_mail
        envelope.mail_from = address
        envelope.mail_options.extend(mail_options)
        return "250 OK"

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address in self.opts.refuse_rcpt:
            return "550 No such user here"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        if server.faulty and self.opts.refuse_data:
            return "%d Message refused" % self.opts.refuse_data
        if server.faulty and self.opts.discard_at_eod:
            return "250 Not kept"  # never sent: the line closes instead
        self.spool.keep({
            "helo": session.host_name,
            "mail_from": envelope.mail_from,
            "rcpt_tos": list(envelope.rcpt_tos),
            "auth_user": (session.auth_data.login.decode("latin-1")
                          if isinstance(session.auth_data, LoginPassword) else None),
            "tls": session.ssl is not None,
        }, envelope.original_content)
        return "250 Message accepted"


class SinkSMTP(SMTP):
    """aiosmtpd's server with stage hooks on every reply it pushes."""

    def __init__(self, opts, spool, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.opts = opts
        self.spool = spool
        self.stage = "greeting"
        self.dropped = False
        self.faulty = True
        self.in_text = False
        self.text_bytes = 0
        self.text_limit = opts.close_in_text if opts.close_in_text is not None else opts.stop_reading_in_text
        self._reply_lines = []  # the lines of a reply not yet written

    def connection_made(self, transport):
        if self._original_transport is None:
            self.spool.sessions += 1
            self.faulty = self.opts.fault_sessions is None or self.spool.sessions <= self.opts.fault_sessions
            self.spool.log("connect")
        super().connection_made(transport)

    def data_received(self, data):
        if self.dropped:
            return
        if self.in_text and self.faulty and self.text_limit is not None:
            room = self.text_limit - self.text_bytes
            if len(data) >= room:
                if room > 0:
                    super().data_received(data[:room])
                self.text_bytes = self.text_limit
                self.dropped = True
                if self.opts.close_in_text is not None:
                    self.spool.log("close in text %d" % self.text_bytes)
                    sock = self.transport.get_extra_info("socket")
                    if sock is not None:  # a reset, whatever the system still holds
                        sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
                    self.transport.abort()
                else:
                    self.spool.log("stop reading in text %d" % self.text_bytes)
                    self.transport.pause_reading()
                    if self._original_transport is not None:  # under TLS: the line itself, too
                        self._original_transport.pause_reading()
                return
            self.text_bytes += len(data)
        super().data_received(data)

    def connection_lost(self, error):
        self.spool.log("close")
        super().connection_lost(error)

    async def _handle_client(self):
        try:
            await super()._handle_client()
        except asyncio.CancelledError:
            pass

    async def push(self, status):
        text = status.decode("latin-1") if isinstance(status, bytes) else status
        stage = self.stage
        if stage == "data" and text.startswith("354"):
            self.stage = "eod"  # the next reply answers the end of the data
            self.in_text = True
        elif stage == "eod":
            self.in_text = False
        if self.dropped:
            return
        if not self.faulty:
            await self._write(text)
            return
        if self.opts.discard_at_eod and stage == "eod":
            self.spool.log("discard eod")
            self.dropped = True
            self.transport.close()
            return
        if self.opts.drop_at == stage:
            self.spool.log("drop " + stage)
            self.dropped = True
            self.transport.close()
            return
        if self.opts.silent_at == stage:
            self.spool.log("silent " + stage)
            return
        if self.opts.slow_at and self.opts.slow_at[0] == stage:
            self.spool.log("slow " + stage)
            await asyncio.sleep(float(self.opts.slow_at[1]))
        if self.opts.bad_reply_at == stage:
            await self._write("Hello, this is not SMTP")
            return
        if self.opts.reply_at and self.opts.reply_at[0] == stage:
            self.spool.log("reply " + stage)
            await self._write(self.opts.reply_at[1])
            return
        if self.opts.multiline and len(text) > 4 and text[3] == " ":
            code, rest = text[:3], text[4:]
            await self._write("%s-smtpsink" % code)
            await self._write("%s-says" % code)
            await self._write("%s %s" % (code, rest))
            return
        await self._write(text)

    async def _write(self, text):
        """One write per reply: the lines of a reply ("250-..." up to "250 ...") go out together,
        so that no client waits on a delayed acknowledgement between them."""
        line = (text.encode("utf-8" if self.enable_SMTPUTF8 else "ascii")
                if isinstance(text, str) else text) + b"\r\n"
        self._reply_lines.append(line)
        if len(line) > 3 and line[3:4] == b"-":
            return
        data, self._reply_lines = b"".join(self._reply_lines), []
        self._writer.write(data)
        await self._writer.drain()

    async def _command(self, verb, stage, method, arg):
        self.spool.log("command " + verb)
        self.stage = stage
        await method(arg)

    async def smtp_HELO(self, arg):
        await self._command("HELO", "helo", super().smtp_HELO, arg)

    async def smtp_EHLO(self, arg):
        await self._command("EHLO", "helo", super().smtp_EHLO, arg)

    async def smtp_MAIL(self, arg):
        await self._command("MAIL", "mail", super().smtp_MAIL, arg)

    async def smtp_RCPT(self, arg):
        await self._command("RCPT", "rcpt", super().smtp_RCPT, arg)

    async def smtp_DATA(self, arg):
        await self._command("DATA", "data", super().smtp_DATA, arg)

    async def smtp_QUIT(self, arg):
        self.spool.log("command QUIT")
        self.stage = "quit"
        if self.faulty and self.opts.silent_at == "quit":
            self.spool.log("silent quit")
            return
        await super().smtp_QUIT(arg)

    async def smtp_STARTTLS(self, arg):
        await self._command("STARTTLS", "helo", super().smtp_STARTTLS, arg)

    async def smtp_AUTH(self, arg):
        await self._command("AUTH", "helo", super().smtp_AUTH, arg)


def make_authenticator(account):
    user, _, password = account.partition(":")

    def authenticate(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword) and auth_data.login.decode("latin-1") == user
              and auth_data.password.decode("latin-1") == password)
        if ok:
            return AuthResult(success=True, auth_data=auth_data)
        return AuthResult(success=False, handled=False)
    return authenticate


def main(argv):
    opts = parse_args(argv)
    # Refused handshakes and logins are what the tests provoke: no tracebacks for them.
    logging.getLogger("mail.log").setLevel(logging.CRITICAL)
    logging.getLogger("asyncio").setLevel(logging.CRITICAL)  # a line left unread at the end
    warnings.simplefilter("ignore")
    spool = Spool(opts.spool)
    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    stop = loop.create_future()

    def finish(*_):
        if not stop.done():
            stop.set_result(None)

    loop.add_signal_handler(signal.SIGTERM, finish)
    loop.add_signal_handler(signal.SIGINT, finish)
    if opts.exit_on_stdin_close:
        def stdin_readable():
            if not os.read(sys.stdin.fileno(), 4096):
                loop.remove_reader(sys.stdin.fileno())
                finish()
        loop.add_reader(sys.stdin.fileno(), stdin_readable)

    server = None
    if opts.no_listen:
        s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        s.bind(("127.0.0.1", opts.port))
        port = s.getsockname()[1]
        s.close()
    else:
        kwargs = {"hostname": "smtpsink.test", "loop": loop}
        if opts.starttls:
            ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
            ctx.load_cert_chain(opts.starttls[0], opts.starttls[1])
            kwargs.update(tls_context=ctx, require_starttls=True)
        if opts.auth:
            kwargs.update(auth_required=True, authenticator=make_authenticator(opts.auth),
                          auth_require_tls=bool(opts.starttls))
        handler = Handler(opts, spool)
        listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        if opts.close_in_text is not None or opts.stop_reading_in_text is not None:
            listener.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 1)  # the system's least
        listener.bind(("127.0.0.1", opts.port))
        server = loop.run_until_complete(loop.create_server(
            lambda: SinkSMTP(opts, spool, handler, **kwargs), sock=listener))
        port = server.sockets[0].getsockname()[1]

    print("tcp 127.0.0.1:%d" % port, flush=True)
    print("ready", flush=True)
    loop.run_until_complete(stop)
    if server is not None:
        server.close()
        loop.run_until_complete(server.wait_closed())
    loop.close()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
