#!/usr/bin/python3
"""SMTP server for the mail tests, on aiosmtpd, bound to 127.0.0.1.

Each accepted message is written as NNN.eml (the bytes as received) with
NNN.env (MAIL FROM, then one RCPT per line). Prints "PORTA <n>" once it
listens and runs until it is terminated or its stdin closes.
"""
import argparse
import asyncio
import logging
import os
import signal
import ssl
import sys
import warnings

from aiosmtpd.smtp import SMTP, AuthResult


class Caixa:
    def __init__(self, pasta, recusa):
        self.pasta = pasta
        self.recusa = {r.lower() for r in recusa}
        self.n = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower() in self.recusa:
            return '550 5.1.1 <%s>: Recipient address rejected: User unknown' % address
        envelope.rcpt_tos.append(address)
        return '250 OK'

    async def handle_DATA(self, server, session, envelope):
        self.n += 1
        base = os.path.join(self.pasta, '%03d' % self.n)
        with open(base + '.eml.tmp', 'wb') as f:
            f.write(envelope.original_content)
        with open(base + '.env', 'w') as f:
            f.write('\n'.join([envelope.mail_from] + envelope.rcpt_tos) + '\n')
        os.rename(base + '.eml.tmp', base + '.eml')
        return '250 2.0.0 Message accepted for delivery'


def main():
    # Refused handshakes and plain AUTH are what the tests provoke: no noise.
    logging.disable(logging.CRITICAL)
    warnings.simplefilter('ignore')
    a = argparse.ArgumentParser()
    a.add_argument('--pasta', required=True)
    a.add_argument('--usuario')
    a.add_argument('--senha')
    a.add_argument('--recusa', action='append', default=[])
    a.add_argument('--cert')
    a.add_argument('--chave')
    a.add_argument('--tls-direto', action='store_true')
    o = a.parse_args()

    contexto = None
    if o.cert:
        contexto = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        contexto.load_cert_chain(o.cert, o.chave)

    def autentica(server, session, envelope, mechanism, auth_data):
        ok = (auth_data.login.decode() == o.usuario and auth_data.password.decode() == o.senha)
        return AuthResult(success=ok, handled=False)

    caixa = Caixa(o.pasta, o.recusa)

    def fabrica():
        kw = dict(hostname='korvane-teste', auth_require_tls=bool(o.cert), auth_required=bool(o.usuario))
        if o.usuario:
            kw['authenticator'] = autentica
        if contexto is not None and not o.tls_direto:
            kw['tls_context'] = contexto
            kw['require_starttls'] = True
        return SMTP(caixa, **kw)

    laco = asyncio.new_event_loop()
    asyncio.set_event_loop(laco)
    servidor = laco.run_until_complete(laco.create_server(
        fabrica, '127.0.0.1', 0, ssl=contexto if o.tls_direto else None))
    porta = servidor.sockets[0].getsockname()[1]
    print('PORTA %d' % porta, flush=True)
    laco.add_signal_handler(signal.SIGTERM, laco.stop)

    # The test holds our stdin open: when it dies (a timeout), so do we.
    def entrada():
        if not os.read(sys.stdin.fileno(), 4096):
            laco.stop()
    laco.add_reader(sys.stdin.fileno(), entrada)
    laco.run_forever()
    servidor.close()


if __name__ == '__main__':
    main()
