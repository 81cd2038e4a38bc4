/*
 * Builds a combo's list of print formats and later renames its entries in place. Both functions
 * keep a format when the four characters after its code's first one occur in the group string.
 */
#include "KD.Defs.CombosFormats.h"

#include "KD.Defs.FormatsImpressio.h"
#include "Z72.Controls.Combo.h"

void DonaFormatsGrup(tZ72ComboBox* parCombo, const QString& parGrups, QStringList& parCache,
                     tZ72DadesDeThread* parThread)
{
    if (parCombo == nullptr)
        return;
    QStringList noms, codis;
    LlistaFormatsGrup(noms, codis, parGrups, parCache, parThread);
    QStringList items, valors;
    for (int i = 0; i < codis.size(); ++i)
        if (parGrups.contains(codis[i].mid(1, 4))) {
            items << noms[i];
            valors << codis[i];
        }
    parCombo->SetItems(items);
    parCombo->SetItemsFitxer(valors);
    parCombo->setMaxVisibleItems(30);
}

void OmpleComboFormatsTerminal(tZ72ComboBox* parCombo, const QString& parGrups)
{
    if (parCombo == nullptr || parCombo->count() == 0)
        return;
    QStringList noms, codis;
    LlistaFormatsMaster(noms, codis, parGrups);
    const QStringList& valors = parCombo->ItemsFitxer();
    int item = 0;
    // The position moves on after a match and at no other time, so the masters must stand in the
    // combo in the order of this list. An entry that no later master matches ends the renaming
    // there.
    for (int m = 0; m < codis.size() && item < parCombo->count(); ++m) {
        if (!parGrups.contains(codis[m].mid(1, 4)))
            continue;
        // Walks the combo in order: a master renames the entry it meets with its own code.
        if (item < valors.size() && valors[item] == codis[m]) {
            parCombo->setItemText(item, noms[m]);
            ++item;
        }
    }
}
