#!/usr/bin/python3
"""The yardstick of bench_mailer: Python's smtplib sends the messages that ombrix_eMS delivered
(the .eml files given) again to the same server, one connection per message as the sender does
(HELO, MAIL FROM, RCPT TO for each recipient, DATA, QUIT). Prints "messages_per_s N"."""
import smtplib
import sys
import time


def main(argv):
    port, mail_from, rcpts, files = int(argv[0]), argv[1], argv[2].split(","), argv[3:]
    bodies = [open(f, "rb").read() for f in files]
    start = time.monotonic()
    for body in bodies:
        with smtplib.SMTP("127.0.0.1", port) as s:
            s.helo(mail_from.partition("@")[2] or mail_from)
            s.sendmail(mail_from, rcpts, body)
    elapsed = time.monotonic() - start
    print("messages_per_s %.1f" % (len(bodies) / elapsed), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
