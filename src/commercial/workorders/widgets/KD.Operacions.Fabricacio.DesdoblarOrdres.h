#pragma once
// The split dialog of the manufacturing-orders window: asks the partial quantity and, for an
// order ("TipoDesdoblado" 0), splits it (a new order for the part, the components scaled); for a
// component line (1) it only validates the part, and the window divides the row.
#include "Z72.FinestresDef.Tractament.h"
#include "Z72.Util.Money.h"

class TKDFAGO2F : public tZ72TrarDef {
    Q_OBJECT
public:
    explicit TKDFAGO2F(QObject* aOwner = nullptr);

    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread,
                                                       const tZ72Opcions& parOpcionsConstants) override;
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override;
    bool NotificacioCanviPregunta(QWidget* parControl, tZ72DadesDeThread* parThread, QString& parMissatge,
                                  tZ72Opcions& parCanvis, const tZ72Opcions& parRespostes) override;
    void ExecutaProces(tZ72ParemetresProces& parParametres) override;

private:
    int fTipus = 0;
    QString fMaxim;
    QString fNumero;
};

inline constexpr int AjudaDesdoblarOrdre = 4345;
inline constexpr int AjudaDesdoblarLinia = 4340;

// A quantity of the dialog's answers (Money) or of the window's options (text).
Money QuantitatOpcio(const tZ72Opcions& parOpcions, const QString& parNom);
