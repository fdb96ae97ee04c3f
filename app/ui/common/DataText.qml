import QtQuick

// The program's text item: always plain. Names, titles and messages come from the service, and Qt's
// automatic rich text would draw markup in them as markup (and fetch the pictures it names). No text of
// the program needs styling, so every text is one of these.
Text {
    textFormat: Text.PlainText
}
