// The hosts, for what the dialogue says of itself: Windows' commands also
// take /? for help, and its manual is LEGGIMI.txt. Each host's header says
// which it is.
#ifndef CONTIENE_PIATTAFORMA_H
#define CONTIENE_PIATTAFORMA_H

enum class piattaforma { gnu, windows };

#endif
