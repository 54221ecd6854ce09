# emscripten's settings for this project's web build: Debian's own, and its
# node told where Debian installs node modules (acorn, which the optimizer
# needs, is in node-acorn), which node itself does not search.
import os

with open('/usr/share/emscripten/.emscripten') as debian_settings:
    exec(debian_settings.read())

os.environ['NODE_PATH'] = os.pathsep.join(
    p for p in ('/usr/share/nodejs', os.environ.get('NODE_PATH')) if p)
