#include "uZarvel.h"

#include "auswertung.h"
#include "platform/Dialogs.h"

TForm1* Form1 = nullptr;

namespace {

const char* const Informationstext =
    "Zarvel (V1.0)\r"
    "Kleines Demonstrationsprogramm zu grundlegendem Zarvel.\r"
    "\r"
    "Entwickelt vom Zarvel-Team als Beispiel f\u00fcr gepr\u00fcfte Eingaben.\r"
    "\r"
    "Eingabe: eine ganze Zahl von 0 bis 100.\r"
    "Ausgabe: ob die Zahl gerade oder ungerade ist.\r"
    "Andere Eingaben werden abgewiesen oder gemeldet.\r"
    "\r"
    "Kontakt: zarvel@example.org";

} // namespace

TForm1::TForm1()
{
    setupUi(this);
}

void TForm1::BitBtnAuswertenClick(TObject*)
{
    const TAuswertung R = ZahlwertAuswerten(EdtZahlwert->Text());
    if (R.Art == awBereichsfehler) {
        MessageDlg(R.Text, mtError, {mbOK}, 0);
        EdtZahlwert->SetText("");
        return;
    }
    EdtAuswertung->SetText(R.Text);
    EdtZahlwert->SetReadOnly(true);
    BitBtnAuswerten->SetEnabled(false);
}

void TForm1::EdtZahlwertKeyPress(TObject*, char& Key)
{
    if (!IstEingabezeichen(Key))
        Key = 0;
}

void TForm1::BitBtnErneutClick(TObject*)
{
    EdtZahlwert->SetText("");
    EdtAuswertung->SetText("");
    EdtZahlwert->SetReadOnly(false);
    BitBtnAuswerten->SetEnabled(true);
}

void TForm1::BitBtnInformationClick(TObject*)
{
    MessageDlg(Informationstext, mtInformation, {mbOK}, 0);
}

void TForm1::BitBtnSchliessenClick(TObject*)
{
    Close();
}
