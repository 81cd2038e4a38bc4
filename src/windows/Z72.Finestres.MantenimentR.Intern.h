#pragma once
// Message ids and small helpers the record maintenance window's source files share.

#include "Z72.Controls.Base.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.CheckBox.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Edit.Propietats.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.Memo.h"
#include "Z72.Controls.MemoEx.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Controls.Preg.h"
#include "Z72.Controls.RadioGroup.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Dictionary.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Busca.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.MantenimentR_B.h"
#include "Z72.Util.Geometry.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QTextCursor>
#include <cmath>

namespace Z72MANTRFIntern {
// Set while the save posted by the focus entering the confirm button waits its turn.
inline const char* const kGravacioPendentEntrar = "Z72GravacioPendentEntrar";

// Questions and messages of the record window.
inline constexpr int kPreguntaGravar = 200;
inline constexpr int kPreguntaEsborrar = 1550;
inline constexpr int kMissatgeBuscaBuida = 1551;
inline constexpr int kMissatgeClauRepetida = 1552;
inline constexpr int kMissatgeCampObligatori = 1553;
inline constexpr int kMissatgeClauRepetidaReferencia = 1554;
inline constexpr int kPreguntaGravarPredefinits = 1555;
inline constexpr int kPreguntaEsborrarPredefinits = 1556;
inline constexpr int kMissatgeFiBusca = 1557;
inline constexpr int kMissatgeClauForana = 1558;
inline constexpr int kPreguntaCanviatPerAltre = 40741;
inline constexpr int kPreguntaEsborratPerAltre = 40742;
inline constexpr int kMissatgeNoEsborrat = 40743;
inline constexpr int kMissatgeRegistreBloquejat = 40744;
inline constexpr int kTextRegistreGravat = 40745;

inline bool EsEstatEdicio(tEstat parEstat)
{
    return parEstat == etAltaPerReferencia || parEstat == etAlta || parEstat == etModificant;
}

inline bool EsTipusImport(tZ72TipusDada parTipus)
{
    return parTipus == tNumeric || parTipus == tNumericPositiu || parTipus == tMoneda;
}

// Whether two numeric texts differ as amounts (four decimals); for a field that admits null a
// zero amount also differs when only one of the texts is blank.
inline bool ImportsDiferents(const QString& parLlegit, const QString& parActual, bool parAdmetNull)
{
    auto import = [](QString t) {
        t.remove(DonaSeparadorMilers());
        return TextAMoneda(t.trimmed());
    };
    const Money actual = import(parActual);
    if (import(parLlegit) != actual)
        return true;
    if (actual == Money() && parAdmetNull)
        return parLlegit.trimmed().isEmpty() != parActual.trimmed().isEmpty();
    return false;
}

}  // namespace Z72MANTRFIntern
