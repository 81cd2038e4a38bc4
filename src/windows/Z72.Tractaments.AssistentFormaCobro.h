#pragma once
#include "Z72.FinestresDef.Tractament.h"

#include <QString>

class QWidget;

// Lookup codes that open the payment-terms assistant instead of a search window.
inline constexpr int CodiBuscaFormaCobro = 10029;     // collection terms of sales
inline constexpr int CodiBuscaFormaPagament = 10030;  // payment terms of purchases
inline constexpr int CodiBuscaFormaMesos = 10054;     // terms as due months

// The payment-terms assistant: a process dialog where the user types the due days (30,60,90)
// or the due months (1,2,3) and the assistant turns them into the seven-digit payment-terms code.
// Constant options: "Tipus" (0 collection terms, 1 payment terms, 2 months) and "CaptionVentana".
// Answer: "Resultat", the code.
class TZ72AssistentCobro : public tZ72TrarDef {
    Q_OBJECT
public:
    explicit TZ72AssistentCobro(QObject* aOwner = nullptr);

    // The code of the field the assistant was opened from; the days question starts from it.
    QString CodiActual;

    // The eight questions for the kind in "Tipus".
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread,
                                                       const tZ72Opcions& parOpcionsConstants) override;
    // After a change of "Editor_Dias": converts the list into the code of "Resultat"; refuses
    // (with the reason in parMissatge) a list that cannot be converted.
    bool NotificacioCanviPregunta(QWidget* parControl, tZ72DadesDeThread* parThread, QString& parMissatge,
                                  tZ72Opcions& parCanvis, const tZ72Opcions& parRespostes) override;
    // Hands back the code of the list; a list that cannot be converted goes back to the question.
    void ExecutaProces(tZ72ParemetresProces& parParametres) override;

    // Direction 0: a code into its list of due days; direction 1: a list into its code.
    // An empty result means that the input cannot be converted.
    static QString ConverteixDies(const QString& parText, int parDireccio);
    // The same with the due months (1 to 12).
    static QString ConverteixMesos(const QString& parText, int parDireccio);
    // The code of the answer to the days question for the kind; false (and the text id of the
    // reason) when it cannot be converted. An empty answer is cash ("0000000").
    static bool ConverteixResposta(const QString& parResposta, int parTipus, QString& parCodi, int& parMissatge);
};

// Opens the assistant for a payment-terms field (lookup code 10029, 10030 or 10054) with its
// code; true and the new code in parCodi when the user accepted.
bool MostraAssistentFormaCobro(QWidget* parent, int parCodiBusca, QString& parCodi);
