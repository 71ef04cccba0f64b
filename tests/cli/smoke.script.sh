#!/usr/bin/env bash
# Writes the windowed smoke script: the start-up cover first (its cream where the sky will be), then, once it
# has gone, sky at the top right, the cream face of the feed button, the cream header; after a tap on the feed
# button the rabbit is fed: the header hides and the world shows where it was.
# Usage: smoke.script.sh [BEFORE.png AFTER.png] (screenshots around the tap when given).
{
  echo "frames 2"
  echo "expect-color 1060 20 255 246 233 12"
  echo "wait-gone VersionCheckLoading"
  echo "frames 10"
  echo "expect-color 1060 20 170 212 241 40"
  echo "expect-color 350 1650 255 250 245 24"
  echo "expect-color 150 150 249 245 228 24"
  [ -n "${1:-}" ] && echo "screenshot $1"
  echo "tap-object FeedBtn"
  echo "seconds 1"
  echo "expect-not-color 150 150 249 245 228 24"
  [ -n "${2:-}" ] && echo "screenshot $2"
  echo "quit"
}
