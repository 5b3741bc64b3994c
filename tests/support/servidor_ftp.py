#!/usr/bin/python3
"""FTP server for the backup upload tests, on pyftpdlib, bound to 127.0.0.1.

Serves --raiz to one user. With --cert/--chave it is FTPS (explicit TLS,
required for login and data). --somente-leitura lets the user list and read
but not write. Every command the client sends is appended to --log (PASS
masked). Prints "PORTA <n>" once it listens; runs until terminated.
"""
import argparse
import logging
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    a = argparse.ArgumentParser()
    a.add_argument('--raiz', required=True)
    a.add_argument('--usuario', required=True)
    a.add_argument('--senha', required=True)
    a.add_argument('--cert')
    a.add_argument('--chave')
    a.add_argument('--somente-leitura', action='store_true')
    a.add_argument('--log', required=True)
    o = a.parse_args()
    logging.disable(logging.CRITICAL)

    autorizador = DummyAuthorizer()
    autorizador.add_user(o.usuario, o.senha, o.raiz, perm='elr' if o.somente_leitura else 'elradfmw')
    base = FTPHandler
    if o.cert:
        from pyftpdlib.handlers import TLS_FTPHandler
        base = TLS_FTPHandler

    registro = open(o.log, 'a', buffering=1)

    class Atendente(base):
        def pre_process_command(self, line, cmd, arg):
            registro.write(('PASS ****' if cmd == 'PASS' else line) + '\n')
            return super().pre_process_command(line, cmd, arg)

    Atendente.authorizer = autorizador
    if o.cert:
        from OpenSSL import SSL
        contexto = SSL.Context(SSL.TLS_METHOD)
        contexto.use_certificate_chain_file(o.cert)
        contexto.use_privatekey_file(o.chave)
        # Clients resume the control connection's session on the data
        # connection; without an id context OpenSSL refuses the resumption.
        contexto.set_session_id(b'korvane-teste')
        Atendente.ssl_context = contexto
        Atendente.certfile = o.cert
        Atendente.keyfile = o.chave
        Atendente.tls_control_required = True
        Atendente.tls_data_required = True
    servidor = FTPServer(('127.0.0.1', 0), Atendente)
    print('PORTA %d' % servidor.address[1], flush=True)
    servidor.serve_forever(handle_exit=True)


if __name__ == '__main__':
    sys.exit(main())
