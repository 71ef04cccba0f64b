#!/usr/bin/env bash
# Writes a script that plays the whole opening (taps through every page, names the rabbit "Momo") and quits.
{
  echo "seconds 2"
  for _ in $(seq 1 45); do echo "tap 540 300"; echo "frames 2"; done
  echo "type Momo"
  echo "tap-object registerBtn"
  echo "frames 3"
  for _ in $(seq 1 45); do echo "tap 540 300"; echo "frames 2"; done
  echo "seconds 1"
  echo "quit"
}
