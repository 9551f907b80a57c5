#!/bin/sh
# Stands in for xdg-open and the user's browser. E2E_BROWSER_CHOICE: accept, deny, cancel
# (the provider reports that the user cancelled), hold (the page stays open, nothing chosen).
address="$1"
log="$E2E_BROWSER_LOG"
echo "opened $address" >> "$log"
page=$(curl -sS --max-time 10 "$address") || { echo "page-failed" >> "$log"; exit 1; }
[ "$E2E_BROWSER_CHOICE" = hold ] && exit 0
request=$(printf '%s' "$page" | grep -o 'name="request" value="[^"]*"' | head -n 1 | sed 's/.*value="//; s/"$//')
origin=$(printf '%s' "$address" | sed -E 's#^(https?://[^/]+).*#\1#')
callback=
case "$E2E_BROWSER_CHOICE" in
  accept) decision=accept ;;
  deny) decision=deny ;;
  cancel) callback='corvantaai://login-callback#error=access_denied&error_code=provider_error&error_description=The+user+cancelled+the+sign-in' ;;
  *) echo "unknown choice" >> "$log"; exit 1 ;;
esac
if [ -z "$callback" ]; then
  callback=$(curl -sS --max-time 10 -o /dev/null -D - --data-urlencode "request=$request" \
    --data-urlencode "decision=$decision" "$origin/auth/v1/authorize/decision" | tr -d '\r' | sed -n 's/^[Ll]ocation: //p')
fi
echo "callback $callback" >> "$log"
"$E2E_PROGRAM" "$callback" >> "$log" 2>&1
echo "launch-exit $?" >> "$log"
