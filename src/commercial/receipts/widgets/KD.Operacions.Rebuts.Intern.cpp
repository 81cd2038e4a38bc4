/*
 * Builds the grid and the totals footer of a receipts window, turns a grid selection into row
 * numbers, and returns to the window that asked for it. The functions keep no state: widgets go
 * into the caller's layout, and the pending return request lives in the caller's variables, passed
 * by reference.
 */
#include "KD.Operacions.Rebuts.Intern.h"

#include "Z72.Finestres.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableWidget>

#include <algorithm>

namespace kdrebutsintern {

QTableWidget* CreaReixaRebuts(QGridLayout* parLayout, int parFila, int parColumnes, int parColumnaUsuari,
                              QObject* parFiltre)
{
    auto* reixa = new QTableWidget(0, parColumnes);
    reixa->setObjectName(QStringLiteral("Reixa"));
    reixa->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // These triggers include a change of current cell, so merely moving onto an editable cell
    // opens its editor.
    reixa->setEditTriggers(QAbstractItemView::AllEditTriggers);
    reixa->verticalHeader()->setVisible(false);
    reixa->verticalHeader()->setDefaultSectionSize(20);
    reixa->setColumnHidden(parColumnaUsuari, true);
    reixa->installEventFilter(parFiltre);
    parLayout->addWidget(reixa, parFila, 0, 1, 6);
    parLayout->setRowStretch(parFila, 1);
    parLayout->setColumnStretch(5, 1);
    return reixa;
}

tKDPeuRebuts CreaPeuRebuts(QGridLayout* parLayout, int parFila, const QFont& parNegreta, const QString (&parNoms)[3],
                           const QString& parTitolImport, const QString& parTitolPendent)
{
    auto* peu = new QGridLayout;
    tKDPeuRebuts p;
    p.NomUsuari = new QLabel;
    p.NomUsuari->setObjectName(QStringLiteral("NomUsuari"));
    // The array follows the order of parNoms, so each name lands on its own sum: amount, settled,
    // pending.
    QLabel* const sumes[] = {p.SumaImport = new QLabel, p.SumaLiquidat = new QLabel, p.SumaPendent = new QLabel};
    for (int i = 0; i < 3; ++i) {
        sumes[i]->setObjectName(parNoms[i]);
        sumes[i]->setFont(parNegreta);
        sumes[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        sumes[i]->setMinimumWidth(90);
    }
    peu->addWidget(p.NomUsuari, 0, 0);
    peu->addWidget(new QLabel(parTitolImport), 0, 1);
    peu->addWidget(p.SumaImport, 0, 2);
    peu->addWidget(p.SumaLiquidat, 0, 3);
    peu->addWidget(new QLabel(parTitolPendent), 0, 4);
    peu->addWidget(p.SumaPendent, 0, 5);
    peu->setColumnStretch(0, 1);
    parLayout->addLayout(peu, parFila, 0, 1, 6);
    return p;
}

QList<int> FilesSeleccionades(const QTableWidget* parReixa, qsizetype parFiles, int parColumnes, bool parUnCop)
{
    QList<int> files;
    // With parColumnes 8, a lone cell (1 row by 1 column) is ignored, while a whole row (1 by 8)
    // or a cell block three rows high counts. Zero accepts every range.
    for (const QTableWidgetSelectionRange& s : parReixa->selectedRanges())
        if (parColumnes == 0 || s.columnCount() == parColumnes || s.rowCount() > 1)
            for (int r = s.topRow(); r <= s.bottomRow(); ++r)
                if (r < parFiles && !(parUnCop && files.contains(r)))
                    files << r;
    return files;
}

QList<int> FilesACopiar(const QTableWidget* parReixa, qsizetype parFiles, int parColumnes)
{
    QList<int> files = FilesSeleccionades(parReixa, parFiles, parColumnes, true);
    // Ranges come in selection order, so picking row 5 and then row 2 is sorted back to 2, 5.
    std::sort(files.begin(), files.end());
    if (files.isEmpty())
        for (int r = 0; r < parFiles; ++r)
            files << r;
    return files;
}

void TornaAFinestraQueLHaCridat(const QWidget* parFinestra, bool& parCalTornar, QString& parNom, bool parAixeca)
{
    if (!parCalTornar)
        return;
    // The name is copied before parNom is cleared, because the search below still compares against
    // it. The request is used up even when no window matches, so a second call does nothing.
    const QString nom = parNom;
    parCalTornar = false;
    parNom.clear();
    if (QMdiArea* area = AreaMDI())
        for (QMdiSubWindow* sub : area->subWindowList())
            if (sub->widget() && sub->widget() != parFinestra && sub->widget()->objectName() == nom) {
                area->setActiveSubWindow(sub);
                if (parAixeca)
                    sub->widget()->raise();
                return;
            }
}

}  // namespace kdrebutsintern
