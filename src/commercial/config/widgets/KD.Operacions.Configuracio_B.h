#pragma once
#include "Z72.Finestres.MantenimentR_B.h"

#include <QVariantMap>
#include <functional>

// The data half of the company configuration window: the one settings row of the company.
// Besides the bound editors it stores what the window hands it as column values (packed titles,
// option groups, accounting marks, subaccounts), sets VAT band 3 from the special departments,
// and keeps the size and colour orders that sort the articles. A save is one transaction with
// the deletion of the correspondence history and the articles' key reset that go with it: when
// any part fails nothing is stored.
class tKDEMCO_B : public TZ72MANTRF_B {
    Q_OBJECT
public:
    explicit tKDEMCO_B(QObject* aOwner = nullptr);

    // The next save first deletes the recorded correspondence history.
    bool EsborrarCorrespondenciaDeCRM = false;
    // The window's editors without a column of their own, as column values to store.
    std::function<QVariantMap()> OnValorsEspecials;
    // The row as loaded, for the window's editors without a column of their own.
    std::function<void(const QVariantMap& parFila)> OnCarrega;
    // A failure the back end cannot return (restoring the orders as the window closes).
    std::function<void(const QString& parMissatge)> OnAvis;

    void ObraTaules() override;
    void TancaTaules() override;
    bool Moure(tZ72MantenimentMoviment parMoviment, const tZ72LlistaObjectes& parLlistaObj) override;
    bool Grava(const tZ72LlistaObjectes& parLlistaObj, tZ72BDError& parTipusError, QString& parCampError) override;
    void fActualitzaDeValorsEditorsACampsTaula(const tZ72LlistaObjectes& parLlistaObj,
                                               tZ72Taula* parTaula = nullptr) override;

    // The settings row as stored now (empty when the table is closed).
    QVariantMap Fila() const;
    QString OrdreTalles() const;
    QString OrdreColors() const;
    // Stores new orders at once (switching sizes and colours on); true when nothing had to
    // change. False with the reason in MissatgeError: the order stays as it was.
    bool CanviaOrdreTallesColors(const QString& parTalles, const QString& parColors);
    void InicialitzaTallesColors();
    // Puts back the orders read at the last load or save when they were changed without saving.
    bool RecuperaOrdreTallesColors(QString& parError);
    bool CalReferOrdreTallesColorsArticles() const;

    bool HaActivatTallesColors() const { return fHaActivatTallesColors; }
    bool CanviatOrdreTallesColors() const { return fCanviatOrdreTallesColors; }

private:
    QString fTalles, fColors;
    bool fHaActivatTallesColors = false;
    bool fCanviatOrdreTallesColors = false;
};
