#!/bin/sh
# Stands in for xdg-open and the user's browser. A payment page: like the desktop's opener it
# returns at once, while the "browser" loads the page, presses 결제하기 and opens the address
# the payment answers with (corvantaai://payment-return...) by starting corvanta-ai, the way a
# desktop opens an address of the program's scheme. Sign-in pages go to the sign-in suite's
# stand-in (E2E_SIGNIN_OPENER), which makes the E2E_BROWSER_CHOICE there.
address="$1"
log="$E2E_BROWSER_LOG"
case "$address" in
  */auth/v1/authorize*) exec "$E2E_SIGNIN_OPENER" "$address" ;;
esac
echo "opened $address" >> "$log"
(
  page=$(curl -sS --max-time 10 "$address") || { echo "page-failed" >> "$log"; exit 1; }
  pay=$(printf '%s' "$page" | grep -o 'action="/checkout/[0-9a-f]*/pay"' | head -n 1 | sed 's/^action="//; s/"$//')
  [ -n "$pay" ] || { echo "no-pay-button" >> "$log"; exit 1; }
  origin=$(printf '%s' "$address" | sed -E 's#^(https?://[^/]+).*#\1#')
  answer=$(curl -sS --max-time 10 -o /dev/null -D - --data '' "$origin$pay" | tr -d '\r')
  location=$(printf '%s\n' "$answer" | sed -n 's/^[Ll]ocation: //p')
  echo "return $location" >> "$log"
  "$E2E_PROGRAM" "$location" >> "$log" 2>&1
  echo "launch-exit $?" >> "$log"
) < /dev/null > /dev/null 2>&1 &
exit 0
