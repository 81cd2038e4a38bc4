#pragma once
#include "Z72.Util.System.h"
#include "Z72.Util.Opcions.h"

#include <QDialog>
#include <QList>
#include <QString>

class QLabel;
class QLineEdit;

// Lookup codes that open the payment-terms assistant instead of a search window.
inline constexpr int CodiBuscaFormaCobro = 10029;   // collection terms of sales
inline constexpr int CodiBuscaFormaPagament = 10030;  // payment terms of purchases
inline constexpr int CodiBuscaFormaMesos = 10054;   // terms as due months

// One question of the assistant's dialog, in the order shown.
struct tZ72PreguntaAssistentCobro {
    enum tTipus { Titol, Marc, Editor, Etiqueta };
    tTipus Tipus = Etiqueta;
    QString Nom;
    int IdText = 0;
    TColor Color = 0;       // title colour, 0x00BBGGRR
    int Linies = 0;         // lines inside a frame
    int Left = 0;           // horizontal position, 0 for the default
    QString ValorDefecte;
    bool ValidacioEspecial = false;
    QString FormulaVisible;  // "(1=2)": never shown
};

// The payment-terms assistant: the user types the due days (30,60,90) or the due months
// (1,2,3) and the assistant turns them into the seven-digit payment-terms code.
// Options: "Tipus" (0 collection terms, 1 payment terms, 2 months) and "CaptionVentana".
class TZ72AssistentCobro : public QDialog {
    Q_OBJECT
public:
    TZ72AssistentCobro(QWidget* parent, const tZ72Opcions& parOpcions, const QString& parCodiActual);

    // The questions for the options; the days edit starts with the current code as a list.
    static QList<tZ72PreguntaAssistentCobro> DefineixPreguntes(const tZ72Opcions& parOpcions,
                                                               const QString& parCodiActual);
    // After a change of the named question: converts the answer of "Editor_Dias" and puts the
    // code in the answer "Resultat". False (with parMissatge the text id to show) when the list
    // cannot be converted.
    static bool NotificacioCanviPregunta(const QString& parNomPregunta, const tZ72Opcions& parOpcions,
                                         tZ72Opcions& parRespostes, int& parMissatge);
    // Nothing left to do once the dialog is accepted; answers rp_Ok (0).
    int ExecutaProces(const tZ72Opcions& parParametres);

    // Direction 0: a code into its list of due days; direction 1: a list into its code.
    // An empty result means that the input cannot be converted.
    static QString ConverteixDies(const QString& parText, int parDireccio);
    // The same with the due months (1 to 12).
    static QString ConverteixMesos(const QString& parText, int parDireccio);

    // The answers; "Resultat" holds the code once accepted.
    tZ72Opcions Respostes;
    QLineEdit* EditorDias = nullptr;
    QLabel* EtiquetaResultat = nullptr;

public slots:
    void accept() override;

private:
    void actualitzaResultat();

    tZ72Opcions fOpcions;
    int fTipus = 0;
};

// Opens the assistant for a payment-terms field (lookup code 10029, 10030 or 10054) with its
// code; true and the new code in parCodi when the user accepted.
bool MostraAssistentFormaCobro(QWidget* parent, int parCodiBusca, QString& parCodi);
