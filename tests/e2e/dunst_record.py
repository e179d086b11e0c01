#!/usr/bin/python3
"""Run by dunst for each notice it shows: adds the notice's app, summary, body and urgency
to the file KIVORA_DUNST_NOTICES names, as a JSON line like those of notice_recorder.py."""
import json
import os

with open(os.environ["KIVORA_DUNST_NOTICES"], "a", encoding="utf-8") as notices:
    print(json.dumps({"app": os.environ["DUNST_APP_NAME"], "summary": os.environ["DUNST_SUMMARY"],
                      "body": os.environ["DUNST_BODY"], "urgency": os.environ["DUNST_URGENCY"]},
                     ensure_ascii=False), file=notices)
