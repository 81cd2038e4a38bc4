#pragma once
// Two small search frames of the touch sale window: articles by code or description (the one
// accepted is entered on the sale as if its button had been touched) and users or tills (the
// code accepted goes to the user/till field of the frame beneath).
#include "VQ.Operacions.TPT.Abstracte.Frame.h"

class QLineEdit;
class QTableWidget;
namespace dal {
class Connection;
}

// Two columns, one search field above each; typing filters or positions the grid.
class TVQFrameTPTCercaDuesColumnes : public TVQFrameTPT {
    Q_OBJECT
public:
    TVQFrameTPTCercaDuesColumnes(TVQTPT* parFinestra, const QString& parTaula, const QStringList& parColumnes,
                                 const QList<int>& parLongituds, const QColor& parColor, bool parComu);

    QLineEdit *Edit0 = nullptr, *Edit1 = nullptr;
    QTableWidget* Reixa = nullptr;
    QPointer<QLineEdit> fUltimEditEnfocat;

    void OnEnterWinControls(QWidget* parSender) override;
    void PosaPosicio(QWidget* parSender) override;
    bool RebClickBotoDeTPT(tZ72BotoTPT* parBoto) override;
    // Reads the grid for the field that last had the focus (at most 500 rows).
    void CercaColumna(int parColumna);
    // The key of the current row; empty when none.
    QString CodiActual() const;
    virtual void Accepta() = 0;

protected:
    // Column 0 positions the grid instead of filtering it (the user picker's codes).
    bool fColumna0Posiciona = false;
    bool fTeclat = false;

private:
    dal::Connection& Connexio() const;
    QString fTaula;
    QStringList fColumnes;
    QList<int> fLongituds;
    bool fComu;
    bool fSemaforDinsEditChange = false;
};

class TVQFrameTPTArticleBuscar : public TVQFrameTPTCercaDuesColumnes {
    Q_OBJECT
public:
    explicit TVQFrameTPTArticleBuscar(TVQTPT* parFinestra, const QString& parCodiTeclejat = {});
    void Accepta() override;
};

class TVQFrameTPTTerminalBuscar : public TVQFrameTPTCercaDuesColumnes {
    Q_OBJECT
public:
    // parTerminal: the user/till field of the frame beneath (none: Accept only closes).
    TVQFrameTPTTerminalBuscar(TVQTPT* parFinestra, QLineEdit* parTerminal);
    void Accepta() override;

private:
    QPointer<QLineEdit> fTerminal;
};
