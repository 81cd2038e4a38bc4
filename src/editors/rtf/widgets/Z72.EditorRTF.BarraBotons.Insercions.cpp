// The rich-text button bar: zoom and page turning, and its own buttons that insert a table, a picture
// or a field.
#include "Z72.EditorRTF.BarraBotons.h"

#include "Z72.EditorRTF.BarraBotons.Intern.h"

using namespace Z72BarraRTFIntern;

// ---- Zoom and pages ----

void TLLRTFGeneradorBarraBotons::AjustaAmplada()
{
    if (fEditorRTF == nullptr)
        return;
    const tZ72PaginaRTF& p = fEditorRTF->Document().Pagina;
    // The width to fit is that of the text, the page less its side margins, so the margins do not
    // count.
    const double text = tZ72DocumentRTF::TwipsAUnitats(p.Amplada - p.MargeEsquerre - p.MargeDret);
    const int vista = fEditorRTF->viewport()->width() - 4;
    // Margins as wide as the page would give a zero or negative divisor, and a view that is still
    // tiny would give a useless zoom; the current zoom is kept in both cases.
    if (text <= 0 || vista <= 40)
        return;
    // A text 600 units wide in a view of 900 gives 150 percent. The cast cuts decimals off, so
    // rounding does not make the text wider than the view, and the result stays within the
    // editor's limits.
    fEditorRTF->SetZoom(qBound(tZ72EditorRTF::kZoomMinim, int(vista * 100 / text), tZ72EditorRTF::kZoomMaxim));
}

void TLLRTFGeneradorBarraBotons::BotoLINIAClick()
{
    // While this button stays checked, eventFilter fits the width again on each resize, unless
    // fNomesUnaLinea is set.
    BotoLINIA->setChecked(true);
    BotoREAL->setChecked(false);
    AjustaAmplada();
    AcabaAccio();
}

void TLLRTFGeneradorBarraBotons::BotoREALClick()
{
    BotoREAL->setChecked(true);
    BotoLINIA->setChecked(false);
    // The same fit as BotoLINIAClick, but done once: with BotoLINIA unchecked, later resizes leave
    // the zoom alone.
    AjustaAmplada();
    AcabaAccio();
}

void TLLRTFGeneradorBarraBotons::BotoZOOMINClick()
{
    if (fEditorRTF == nullptr)
        return;
    // A zoom chosen by hand ends the fitted modes; otherwise the next resize would replace it.
    BotoLINIA->setChecked(false);
    BotoREAL->setChecked(false);
    // A zoom of 0 or less counts as 100, so the first step from there gives 110.
    fEditorRTF->SetZoom((fEditorRTF->Zoom() > 0 ? fEditorRTF->Zoom() : 100) + 10);
    AcabaAccio();
}

void TLLRTFGeneradorBarraBotons::BotoZOOMOUTClick()
{
    if (fEditorRTF == nullptr)
        return;
    BotoLINIA->setChecked(false);
    BotoREAL->setChecked(false);
    // The same reading of an unset zoom: the first step down gives 90.
    fEditorRTF->SetZoom((fEditorRTF->Zoom() > 0 ? fEditorRTF->Zoom() : 100) - 10);
    AcabaAccio();
}

void TLLRTFGeneradorBarraBotons::BotoSENCERClick()
{
    if (fEditorRTF == nullptr)
        return;
    BotoLINIA->setChecked(false);
    BotoREAL->setChecked(false);
    const tZ72PaginaRTF& p = fEditorRTF->Document().Pagina;
    const double alt = tZ72DocumentRTF::TwipsAUnitats(p.Alcada);
    const int vista = fEditorRTF->viewport()->height() - 4;
    // The full page height is used here, margins included: a page of 1000 units in a view of 500
    // gives 50 percent. A view of 20 pixels or less keeps the current zoom.
    if (alt > 0 && vista > 20)
        fEditorRTF->SetZoom(int(vista * 100 / alt));
    AcabaAccio();
}

// Scrolls by the height of one page's text at the current zoom, with parSentit as the sign and
// number of pages. A text height of 800 units at 150 percent moves 1200 pixels; the scroll bar
// itself stops at either end.
void TLLRTFGeneradorBarraBotons::SeguentPagina(int parSentit)
{
    const tZ72PaginaRTF& p = fEditorRTF->Document().Pagina;
    const double z = fEditorRTF->Zoom() > 0 ? fEditorRTF->Zoom() / 100.0 : 1.0;
    const int pas = qRound(tZ72DocumentRTF::TwipsAUnitats(p.Alcada - p.MargeSuperior - p.MargeInferior) * z);
    QScrollBar* v = fEditorRTF->verticalScrollBar();
    // At least one pixel, so that margins taking up the page do not freeze or reverse the
    // movement.
    v->setValue(v->value() + parSentit * qMax(1, pas));
}

// ---- Own buttons ----

void TLLRTFGeneradorBarraBotons::BotoF2Click()
{
    if (ExisteixGLOB())
        GLOB().PostaMissatgePrincipal(WM_CorreccioOrtografica, -3);
}

void TLLRTFGeneradorBarraBotons::BotoTABLAClick()
{
    if (fEditorRTF == nullptr || fEditorRTF->isReadOnly())
        return;
    // The size is picked at the caret: a grid of rows and columns.
    const QRect r = fEditorRTF->cursorRect();
    const QPoint on = fEditorRTF->viewport()->mapToGlobal(r.bottomLeft());
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("MenuTaula"));
    auto* w = new QWidget(&menu);
    auto* g = new QGridLayout(w);
    g->setSpacing(1);
    g->setContentsMargins(2, 2, 2, 2);
    // Zero means nothing picked: closing the menu without a click leaves both at 0 and inserts no
    // table.
    int files = 0, columnes = 0;
    for (int f = 0; f < 6; ++f)
        for (int c = 0; c < 6; ++c) {
            auto* b = new QToolButton(w);
            b->setObjectName(QStringLiteral("Taula%1x%2").arg(f + 1).arg(c + 1));
            b->setFixedSize(18, 18);
            b->setToolTip(QStringLiteral("%1 x %2").arg(f + 1).arg(c + 1));
            // f and c are captured by value because the loops change them. files, columnes and the
            // menu go by reference, which holds because exec below does not return until the menu
            // closes.
            connect(b, &QToolButton::clicked, &menu, [&, f, c] {
                files = f + 1;
                columnes = c + 1;
                menu.close();
            });
            g->addWidget(b, f, c);
        }
    // A menu holds actions, not widgets, so the grid is wrapped in one; the action takes ownership
    // of it.
    auto* accio = new QWidgetAction(&menu);
    accio->setDefaultWidget(w);
    menu.addAction(accio);
    // Puts the pointer where the menu opens, so the grid is at hand.
    QCursor::setPos(on);
    menu.exec(on);
    if (files > 0 && columnes > 0)
        InsereixTaula(files, columnes);
    AcabaAccio();
}

void TLLRTFGeneradorBarraBotons::InsereixTaula(int parFiles, int parColumnes)
{
    if (fEditorRTF == nullptr)
        return;
    QTextCursor c = fEditorRTF->textCursor();
    QTextTableFormat tf;
    tf.setBorder(1);
    tf.setCellPadding(2);
    tf.setCellSpacing(0);
    tf.setBorderCollapse(true);
    tf.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    // The insertion moves the cursor into the first cell, and setTextCursor then brings the caret
    // there.
    c.insertTable(parFiles, parColumnes, tf);
    fEditorRTF->setTextCursor(c);
}

void TLLRTFGeneradorBarraBotons::BotoGRAFICOClick()
{
    if (fEditorRTF == nullptr)
        return;
    QString fitxer;
    if (OnDemanaImatge) {
        fitxer = OnDemanaImatge();
    } else {
        QFileDialog d(this, QString(), fCarpeta, QStringLiteral("JPEG (*.jpg);;Mapa de Bits (*.bmp)"));
        d.setFileMode(QFileDialog::ExistingFile);
        d.setDefaultSuffix(QStringLiteral("jpg"));
        d.setOption(QFileDialog::ReadOnly, false);
        if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty())
            fitxer = d.selectedFiles().constFirst();
    }
    // A cancelled choice leaves the name empty and inserts nothing, but the action is still closed
    // below.
    if (!fitxer.isEmpty())
        InsereixImatge(fitxer);
    AcabaAccio();
}

bool TLLRTFGeneradorBarraBotons::InsereixImatge(const QString& parFitxer)
{
    QFile f(parFitxer);
    QByteArray dades;
    // One byte more than the limit is read: a file that is too large is noticed by its size
    // without loading it whole.
    if (f.open(QIODevice::ReadOnly))
        dades = f.read(kRTFDadesImatgeMaxim + 1);
    QImage imatge;
    if (!dades.isEmpty() && dades.size() <= kRTFDadesImatgeMaxim)
        imatge.loadFromData(dades);
    // Widened before multiplying, since 50000 x 50000 pixels is 2500 million and does not fit in a
    // 32-bit int. A file that could not be opened or decoded also ends here, as a null image.
    if (imatge.isNull() || qint64(imatge.width()) * imatge.height() > kRTFPixelsImatgeMaxim) {
        AvisaError(kTextImatgeNoLlegible, QFileInfo(parFitxer).fileName());
        return false;
    }
    // The document keeps PNG or JPEG: other formats (bitmaps) go in as PNG.
    const QByteArray format = QImageReader::imageFormat(parFitxer).toLower();
    if (format != "png" && format != "jpeg" && format != "jpg") {
        // The buffer writes into dades, so the old bytes are cleared first; the picture is already
        // decoded in imatge and no longer needs them.
        QBuffer b(&dades);
        dades.clear();
        b.open(QIODevice::WriteOnly);
        imatge.save(&b, "PNG");
    }
    fEditorRTF->setFocus();
    QTextCursor c = fEditorRTF->textCursor();
    // The document may still refuse the bytes; the caret is then left where it was.
    if (!fEditorRTF->Document().InsereixImatge(c, dades)) {
        AvisaError(kTextImatgeNoLlegible, QFileInfo(parFitxer).fileName());
        return false;
    }
    fEditorRTF->setTextCursor(c);
    fEditorRTF->Reformata();
    return true;
}

void TLLRTFGeneradorBarraBotons::BotoCAMPOSClick()
{
    if (fEditorRTF == nullptr || fEditorRTF->isReadOnly())
        return;
    // A copy, so what is added for this opening does not stay in the shared options.
    tZ72Opcions o = OpcionsPerConstructorExpressions;
    o.fPosaValorOpcio(QStringLiteral("#estextoRTF#"), true);
    if (PropietariDissenyador && DissenyadorEditantMembrete)
        o.fPosaValorOpcio(QStringLiteral("#textoRTFSin?_??#"), true);
    const QString programa2 = ExisteixGLOB() ? GLOB().Programa2() : QString();
    bool taulesFusio = false;
    if (FusioRTF != nullptr && !FusioRTF->SQL.trimmed().isEmpty()) {
        const tZ72Opcions& of = FusioRTF->Opcions;
        // Both options are needed together to offer the merge's tables; failing that, its
        // functions are offered. Either choice suppresses the default table list below.
        if (of.ExisteixOpcio(QStringLiteral("#tablas#")) && of.ExisteixOpcio(QStringLiteral("#DefsTaulaTemporal#"))) {
            o.fPosaValorOpcio(QStringLiteral("#tablas#"), of.fBuscaValorOpcio(QStringLiteral("#tablas#")));
            o.fPosaValorOpcio(QStringLiteral("#DefsTaulaTemporal#"), of.fBuscaValorOpcio(QStringLiteral("#DefsTaulaTemporal#")));
            taulesFusio = true;
        } else if (of.ExisteixOpcio(QStringLiteral("#funciones#"))) {
            o.fPosaValorOpcio(QStringLiteral("#funciones#"), of.fBuscaValorOpcio(QStringLiteral("#funciones#")));
            if (of.ExisteixOpcio(QStringLiteral("#defslongitud_funciones#")))
                o.fPosaValorOpcio(QStringLiteral("#defslongitud_funciones#"),
                                  of.fBuscaValorOpcio(QStringLiteral("#defslongitud_funciones#")));
            taulesFusio = true;
        }
    }
    // The default list is built just when neither the merge nor the preset options name any
    // tables. MostrarTaula goes first, then the two INI flags, and with none of them "*". With a
    // programa2 of "ABC", MostrarNomesTaulaINIiUSU gives "ABCINI,USUARIOS".
    if (!taulesFusio && !o.ExisteixOpcio(QStringLiteral("#tablas#"))) {
        QString taules;
        if (!MostrarTaula.isEmpty())
            taules = PropietariDissenyador && DissenyadorEditantMembreteCartes ? programa2 + QStringLiteral("INI,") + MostrarTaula
                                                                                 : MostrarTaula;
        else if (MostrarNomesTaulaINI)
            taules = programa2 + QStringLiteral("INI");
        else if (MostrarNomesTaulaINIiUSU)
            taules = programa2 + QStringLiteral("INI,USUARIOS");
        else
            taules = QStringLiteral("*");
        o.fPosaValorOpcio(QStringLiteral("#tablas#"), taules);
    }
    // Emptied before the dialog, so an expression left in the preset options is not taken for the
    // user's answer.
    o.fPosaValorOpcio(QStringLiteral("#expresion#"), QString());
    const int r = OnConstructorExpressions ? OnConstructorExpressions(o) : MostraConstructorExpressions(0, o);
    if (r == mrOk)
        InsereixCampConstructor(o.fBuscaValorOpcio(QStringLiteral("#expresion#")).toString());
    AcabaAccio();
}

bool TLLRTFGeneradorBarraBotons::InsereixCampConstructor(const QString& parExpressio)
{
    if (fEditorRTF == nullptr)
        return false;
    // The expression is split into the field's name, its text and its number of questions. One
    // that is not valid inserts nothing and leaves the document unmarked.
    const tZ72CampConstructorRTF camp = DesglossaExpressioConstructorRTF(parExpressio);
    if (!camp.Valid())
        return false;
    QTextCursor c = fEditorRTF->textCursor();
    // The id links the new field to the call below that sets whether it can be edited.
    const int id = fEditorRTF->Document().InsereixCamp(c, camp.Nom, camp.Text);
    // A question is filled in when the document is printed: an edit field.
    fEditorRTF->Document().PosaEditableCamp(id, camp.Preguntes > 0);
    // textCursor gave a copy, so the editor's caret follows the insertion just through this call.
    fEditorRTF->setTextCursor(c);
    MarcaCanviat();
    fEditorRTF->viewport()->update();
    return true;
}
