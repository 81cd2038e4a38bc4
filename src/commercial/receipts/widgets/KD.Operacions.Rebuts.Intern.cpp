#include "KD.Operacions.Rebuts.Intern.h"

#include "Z72.Finestres.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableWidget>

#include <algorithm>

namespace kdrebutsintern {

QList<int> FilesSeleccionades(const QTableWidget* parReixa, qsizetype parFiles, int parColumnes, bool parUnCop)
{
    QList<int> files;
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
