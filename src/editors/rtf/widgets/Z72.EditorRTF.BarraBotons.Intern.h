#pragma once
// Text ids and small document helpers the rich-text button bar's source files share.

#include "Llistats.Motor.Document.h"
#include "Llistats.Motor.Fitxer.h"
#include "Llistats.Motor.FusioRTF.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.EditorRTF.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.EditorRTF.Dialegs.h"
#include "Z72.EditorRTF.Document.h"
#include "Z72.Finestres.ConstructorExpressions.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Util.FitxerSencer.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Paths.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QPointer>
#include <QWidgetAction>
#include <QBoxLayout>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QImageReader>
#include <QInputDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSpinBox>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextList>
#include <QTextTable>
#include <QToolButton>
#include <QUrl>

#include <cmath>

namespace Z72BarraRTFIntern {

inline constexpr int kTextCaption = 990;
inline constexpr int kTextErrorFitxer = 993;
inline constexpr int kTextReemplacar = 93200;
inline constexpr int kTextImatgeNoLlegible = 93201;
inline constexpr int kTextMembreteError = 93202;
inline constexpr int kTextMembreteBuit = 93203;
inline constexpr int kTextCercar = 93204;
inline constexpr int kTextSubstituir = 93205;
inline constexpr int kTextSubstituirPer = 93206;
// Hints of the buttons, 93210 onwards in the order of kHints.
inline constexpr int kPrimerHint = 93210;

// Line spacing of the combo's items, in twips per line (0 single).
inline constexpr int kInterlineats[] = {0, 300, 360, 420, 480};

// A language text (its caption part), or the Spanish text while the catalogue has none.
inline QString T(int parId, const char* parReserva)
{
    const QString t = TextIdiomaOReserva(parId, QString::fromUtf8(parReserva));
    return t.contains(u'|') ? t.section(u'|', 0, 0) : t;
}

// Empties a header or footer block; its root frame is made again at once, in this thread (a page is
// printed by the preview's own thread, which must not make it).
inline void Buida(QTextDocument* d)
{
    d->clear();
    d->rootFrame();
}

inline bool BlocAmbText(const QTextDocument* d)
{
    return d != nullptr && !d->toPlainText().trimmed().isEmpty();
}

inline bool TePeu(const tZ72DocumentRTF& d)
{
    for (tZ72RangPagines r : {trpTotes, trpPrimera, trpSeguents})
        if (BlocAmbText(d.Peu(r)))
            return true;
    return false;
}

}  // namespace Z72BarraRTFIntern
