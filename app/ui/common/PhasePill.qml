import QtQuick
import Kelvora

// The pill of an award's or room's phase ("voting", "ended", ...; none counts as "upcoming").
Pill {
    property var phase
    readonly property var look: Kit.phasePill(phase)
    label: look.label
    tint: look.color
    icon: look.icon
}
