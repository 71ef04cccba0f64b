#!/usr/bin/env bash
# Writes a script of a week of play after the opening: four visits a day, each fed and left to act on its own
# for a while, with the game in the background between them (the clock moves on), then quits.
{
  for _day in 1 2 3 4 5 6 7; do
    for _visit in 1 2 3 4; do
      echo "seconds 3"
      echo "tap-object FeedBtn"
      echo "seconds 25"
      echo "background 21570"
    done
  done
  echo "seconds 3"
  echo "quit"
}
