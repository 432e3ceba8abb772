#pragma once

namespace tarvex::classic {

class MainWindow;

// Start-up step 5: the frame, the five groups with their titles, the label "IP Address", the status line,
// the history panel, the IP entry and the fourteen buttons, in that order.
void buildgroups(MainWindow &window);

// Start-up step 9: the version label.
void placeversion(MainWindow &window);

} // namespace tarvex::classic
