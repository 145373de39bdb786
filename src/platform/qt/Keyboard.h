#pragma once

// Lets the window's keys win over a composition the user has begun: on X11 the input method takes
// every key before the window sees it, so a pending dead key or Compose would turn an access key,
// Enter or a Ctrl shortcut into a composed character.
void GuardKeysAgainstComposition();
