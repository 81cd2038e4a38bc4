#!/usr/bin/python3
"""Reads a delivered message with the standard email parser and prints it as JSON: the tree of
content types, the decoded plain and HTML texts, and every leaf part's type, file name, content
id, disposition and, when asked (second argument: a folder), its bytes saved there by file name."""
import email
import email.policy
import json
import os
import sys

with open(sys.argv[1], "rb") as f:
    m = email.message_from_binary_file(f, policy=email.policy.default)


def arbre(p):
    if p.is_multipart():
        return p.get_content_type() + "(" + ",".join(arbre(s) for s in p.iter_parts()) + ")"
    return p.get_content_type()


resultat = {"tree": arbre(m), "subject": str(m["subject"]), "x_mailer": str(m["x-mailer"]), "parts": []}
for p in m.walk():
    if p.is_multipart():
        continue
    t = p.get_content_type()
    if t == "text/plain" and "plain" not in resultat:
        resultat["plain"] = p.get_content()
        resultat["plain_charset"] = p.get_content_charset()
    elif t == "text/html" and "html" not in resultat:
        resultat["html"] = p.get_content()
    else:
        dades = p.get_payload(decode=True) or b""
        nom = p.get_filename() or ""
        resultat["parts"].append({"type": t, "filename": nom, "cid": str(p["content-id"] or ""),
                                  "disposition": p.get_content_disposition() or "", "size": len(dades)})
        if len(sys.argv) > 2 and nom:
            with open(os.path.join(sys.argv[2], os.path.basename(nom)), "wb") as g:
                g.write(dades)
print(json.dumps(resultat))
