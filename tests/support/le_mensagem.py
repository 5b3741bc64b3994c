#!/usr/bin/python3
"""Decodes one received message with Python's own e-mail parser and prints
it as JSON: the decoded headers and every leaf part with its bytes (base64)."""
import base64
import email
import email.policy
import json
import sys

with open(sys.argv[1], 'rb') as f:
    m = email.message_from_binary_file(f, policy=email.policy.default)

cab = {}
for nome in ('Subject', 'From', 'Reply-To', 'To', 'Cc', 'Bcc', 'Date', 'Message-ID', 'X-Mailer',
             'Disposition-Notification-To', 'MIME-Version'):
    if m[nome] is not None:
        cab[nome] = str(m[nome])

partes = []
for p in m.walk():
    if p.is_multipart():
        partes.append({'tipo': p.get_content_type()})
        continue
    dados = p.get_payload(decode=True) or b''
    partes.append({
        'tipo': p.get_content_type(),
        'arquivo': p.get_filename() or '',
        'disposicao': p.get_content_disposition() or '',
        'cid': p['Content-ID'] or '',
        'dados': base64.b64encode(dados).decode(),
    })

defeitos = [type(d).__name__ for p in m.walk() for d in p.defects]
print(json.dumps({'cabecalhos': cab, 'partes': partes, 'defeitos': defeitos}))
