#!/usr/bin/env bash
# The server content set served by Debian's nginx instead of the dev server: nginx on a free
# loopback port with the set as its root (no daemon, its pid and logs in a temp folder), the
# game headless with its content server pointed there, played into a level; the local
# versions.txt must then hold the server's version of every bundle the start-up checks.
# Exit 77 (skipped) when nginx is not installed or cannot run here.
#   nginx_update.sh LUMORA SERVER_CONTENT PACKAGE_SETTINGS
set -euo pipefail
LUMORA=$1
CONTENT=$(cd "$2" && pwd)
PACKAGE_SETTINGS=$3

NGINX=$(command -v nginx || true)
[ -z "$NGINX" ] && [ -x /usr/sbin/nginx ] && NGINX=/usr/sbin/nginx
if [ -z "$NGINX" ]; then
  echo "SKIP: nginx is not installed (./scripts/deps.sh installs it)"
  exit 77
fi

WORK=$(mktemp -d "${TMPDIR:-/tmp}/lumora-nginx.XXXXXX")
NGINX_PID=""
cleanup() {
  if [ -n "$NGINX_PID" ] && kill -0 "$NGINX_PID" 2>/dev/null; then
    kill -QUIT "$NGINX_PID" 2>/dev/null || true
    for _ in $(seq 1 50); do kill -0 "$NGINX_PID" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$NGINX_PID" 2>/dev/null || true
  fi
  rm -rf "$WORK"
}
trap cleanup EXIT

PORT=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()')
mkdir -p "$WORK/temp"
cat > "$WORK/nginx.conf" <<CONF
worker_processes 1;
daemon off;
pid $WORK/nginx.pid;
error_log $WORK/error.log info;
events { worker_connections 64; }
http {
  access_log $WORK/access.log;
  client_body_temp_path $WORK/temp/body;
  proxy_temp_path $WORK/temp/proxy;
  fastcgi_temp_path $WORK/temp/fastcgi;
  uwsgi_temp_path $WORK/temp/uwsgi;
  scgi_temp_path $WORK/temp/scgi;
  default_type application/octet-stream;
  server {
    listen 127.0.0.1:$PORT;
    root $CONTENT;
  }
}
CONF

"$NGINX" -p "$WORK" -c "$WORK/nginx.conf" >"$WORK/nginx.out" 2>&1 &
NGINX_PID=$!
up=""
for _ in $(seq 1 100); do
  if ! kill -0 "$NGINX_PID" 2>/dev/null; then break; fi
  if curl -sf -o /dev/null "http://127.0.0.1:$PORT/Linux/com.peskel.lumora/v1.0.0/versions.txt"; then up=1; break; fi
  sleep 0.1
done
if [ -z "$up" ]; then
  echo "SKIP: nginx could not be run here:"
  cat "$WORK/nginx.out" "$WORK/error.log" 2>/dev/null || true
  exit 77
fi

python3 - "$PACKAGE_SETTINGS" "$WORK/settings.json" "http://127.0.0.1:$PORT" <<'PY'
import json, sys
settings = json.load(open(sys.argv[1]))
settings["contentServerUrl"] = sys.argv[3]
json.dump(settings, open(sys.argv[2], "w"))
PY

# The launch waits for the update in real time while frames run fast: a long wait, then
# the state of the level.
cat > "$WORK/script.txt" <<SCRIPT
wait 600
dump $WORK/state.json
quit
SCRIPT
"$LUMORA" --headless --data-dir "$WORK/data" --settings "$WORK/settings.json" --script "$WORK/script.txt" \
    >"$WORK/game.log" 2>&1 || { echo "FAIL: the game ended with an error"; tail -30 "$WORK/game.log"; exit 1; }

python3 - "$CONTENT/Linux/com.peskel.lumora/v1.0.0" "$WORK/data/AssetBundles/Linux/versions.txt" "$WORK/state.json" <<'PY'
import json, sys
def versions(path):
    out = {}
    for line in open(path):
        if ":" in line:
            name, version = line.strip().split(":", 1)
            out[name] = version
    return out
served = versions(sys.argv[1] + "/versions.txt")
local = versions(sys.argv[2])
groups = json.load(open(sys.argv[1] + "/group.json"))
checked = [b for g in groups if g["groupType"] == 0 for b in g["bundles"]]
wrong = {b: (local.get(b), served[b]) for b in checked if b in served and local.get(b) != served[b]}
if wrong:
    sys.exit("FAIL: local versions differ from the server's (local, server): %s" % wrong)
state = json.load(open(sys.argv[3]))
if state["scene"] not in ("GameLUMORA", "Home"):
    sys.exit("FAIL: the game did not reach home or a level: %s" % state["scene"])
print("the start-up took the server's versions through nginx:", {b: local[b] for b in checked})
PY
grep -q ' 206 ' "$WORK/access.log" || grep -q '"HEAD ' "$WORK/access.log" || { echo "FAIL: nginx saw no update requests"; exit 1; }
echo "PASS"
