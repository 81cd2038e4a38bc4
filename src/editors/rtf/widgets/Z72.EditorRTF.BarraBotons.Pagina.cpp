// The rich-text button bar: page setup, the page-number footer, borders and line spacing.
#include "Z72.EditorRTF.BarraBotons.h"

#include "Z72.EditorRTF.BarraBotons.Intern.h"

using namespace Z72BarraRTFIntern;

// ---- Page setup ----

tZ72Opcions TLLRTFGeneradorBarraBotons::OpcionsPagina() const
{
    // The page dialog is fed from these values. With no editor attached the set comes back empty
    // instead of holding defaults.
    tZ72Opcions o;
    if (fEditorRTF == nullptr)
        return o;
    const tZ72DocumentRTF& d = fEditorRTF->Document();
    const tZ72PaginaRTF& p = d.Pagina;
    const int ample = TwipsAMmRTF(p.Amplada), alt = TwipsAMmRTF(p.Alcada);
    // A sheet of 210 x 297 standing upright gives 1 and sends 0 in Alto and Ancho; one of 200 x
    // 250 gives 0 and sends its own 250 and 200.
    const int papel = PapelDeMidaRTF(ample, alt, p.Apaisada);
    o.fPosaValorOpcio(QStringLiteral("Papel"), papel);
    o.fPosaValorOpcio(QStringLiteral("Alto"), papel == 0 ? alt : 0);
    o.fPosaValorOpcio(QStringLiteral("Ancho"), papel == 0 ? ample : 0);
    // Any text in any of the three footer ranges turns this on, not only a page number.
    o.fPosaValorOpcio(QStringLiteral("Mostrar_Numero_Pagina"), TePeu(d));
    o.fPosaValorOpcio(QStringLiteral("Orientacion"), p.Apaisada ? 1 : 0);
    o.fPosaValorOpcio(QStringLiteral("Margen_Izquierdo"), TwipsAMmRTF(p.MargeEsquerre));
    o.fPosaValorOpcio(QStringLiteral("Margen_Derecho"), TwipsAMmRTF(p.MargeDret));
    o.fPosaValorOpcio(QStringLiteral("Margen_Superior"), TwipsAMmRTF(p.MargeSuperior));
    o.fPosaValorOpcio(QStringLiteral("Margen_Inferior"), TwipsAMmRTF(p.MargeInferior));
    return o;
}

void TLLRTFGeneradorBarraBotons::BotoPAGINAClick()
{
    if (fEditorRTF == nullptr)
        return;
    tZ72Opcions o = OpcionsPagina();
    if (MostraFinestraModalAmbOpcions<TZ72EditorRTFDefinirPagina>(990, o) == mrOk)
        AplicaOpcionsPagina(o);
    AcabaAccio();
}

// The size comes first, then footers and margins, and the layout last, because AjustaAmplada and
// the rulers read the finished page fields.
void TLLRTFGeneradorBarraBotons::AplicaOpcionsPagina(const tZ72Opcions& o)
{
    if (fEditorRTF == nullptr)
        return;
    tZ72DocumentRTF& d = fEditorRTF->Document();
    tZ72PaginaRTF& p = d.Pagina;
    const auto valor = [&o](const char* nom) { return o.fBuscaValorOpcio(QLatin1String(nom)).toInt(); };
    const bool apaisada = valor("Orientacion") == 1;
    // curt stays 0 unless a standard sheet is picked, so the block after the switch leaves a
    // custom size alone.
    int curt = 0, llarg = 0;
    switch (valor("Papel")) {
    case 0: {
        // The sizes as given, the sheet as it lies.
        const int alt = valor("Alto"), ample = valor("Ancho");
        // Both sides must be above zero; with a height of 250 and a width of 0 the old sheet size
        // stays.
        if (alt > 0 && ample > 0) {
            p.Amplada = ample;
            p.Alcada = alt;
        }
        break;
    }
    case 2:
        curt = CmATwipsRTF(21.6);
        llarg = CmATwipsRTF(27.9);
        break;
    default:
        curt = CmATwipsRTF(21.0);
        llarg = CmATwipsRTF(29.7);
        break;
    }
    // Orientation only swaps the sides: 21.0 x 29.7 cm upright becomes 29.7 wide and 21.0 high
    // when lying.
    if (curt > 0) {
        p.Amplada = apaisada ? llarg : curt;
        p.Alcada = apaisada ? curt : llarg;
    }
    p.Apaisada = apaisada;
    const bool numeros = o.fBuscaValorOpcio(QStringLiteral("Mostrar_Numero_Pagina")).toBool();
    // The footers are touched only when the option differs from what the document has, so
    // accepting the dialog with it unchanged keeps a footer the user wrote. Switching it off
    // empties all three ranges, whatever their text.
    if (numeros != TePeu(d)) {
        for (tZ72RangPagines r : {trpTotes, trpPrimera, trpSeguents})
            Buida(d.Peu(r));
        if (numeros)
            CreaPeuNumeroPagina();
    }
    p.MargeEsquerre = qMax(0, valor("Margen_Izquierdo"));
    p.MargeDret = qMax(0, valor("Margen_Derecho"));
    p.MargeSuperior = qMax(0, valor("Margen_Superior"));
    p.MargeInferior = qMax(0, valor("Margen_Inferior"));
    // The page fields are not part of the edited text, so the editor's textChanged does not report
    // them and the change is marked here.
    MarcaCanviat();
    fEditorRTF->Reformata();
    if (BotoLINIA->isChecked() && !fNomesUnaLinea)
        AjustaAmplada();
    for (QWidget* w : {HorizontalRuler, VerticalRuler})
        if (w != nullptr)
            w->update();
}

void TLLRTFGeneradorBarraBotons::CreaPeuNumeroPagina()
{
    tZ72DocumentRTF& d = fEditorRTF->Document();
    QTextDocument* peu = d.Peu(trpTotes);
    Buida(peu);
    QTextCursor c(peu);
    // Four lines of one blank each; the number goes on the first, centred.
    c.insertText(QStringLiteral(" "));
    // The blank lines are added before the first one is centred: insertBlock copies the format of
    // the current paragraph, so doing it afterwards would centre them too.
    for (int i = 0; i < 3; ++i) {
        c.insertBlock();
        c.insertText(QStringLiteral(" "));
    }
    c.movePosition(QTextCursor::Start);
    QTextBlockFormat bf;
    bf.setAlignment(Qt::AlignHCenter);
    c.mergeBlockFormat(bf);
    c.insertText(QStringLiteral("- "));
    d.InsereixCamp(c, QStringLiteral("PAGE"), QStringLiteral("1"), tcNumPagina);
    c.insertText(QStringLiteral(" -"));
}

// ---- Borders ----

tZ72Opcions TLLRTFGeneradorBarraBotons::OpcionsVores() const
{
    // Each option gets a default before the editor is looked at, so the dialog finds them all in
    // any case. Colours start at -1 because 0 is itself a colour number.
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("Punteado"), false);
    o.fPosaValorOpcio(QStringLiteral("Doble"), false);
    for (const char* n : {"Ancho", "Espacio", "ColorSombra", "PorcentajeSombra"})
        o.fPosaValorOpcio(QLatin1String(n), 0);
    for (const char* n : {"btnAll", "btnTop", "btnBottom", "btnLeft", "btnRight"})
        o.fPosaValorOpcio(QLatin1String(n), false);
    for (const char* n : {"btnAllColor", "btnTopColor", "btnBottomColor", "btnLeftColor", "btnRightColor"})
        o.fPosaValorOpcio(QLatin1String(n), -1);
    if (fEditorRTF == nullptr)
        return o;
    const QTextBlockFormat f = fEditorRTF->textCursor().blockFormat();
    // The side flags decide whether there is a border at all. AplicaOpcionsVores stores a line
    // type even for no sides, so the type alone proves nothing and is read only inside this block.
    if (const int costats = f.intProperty(PropVoraCostats)) {
        const int tipus = f.intProperty(PropVoraTipus);
        o.fPosaValorOpcio(QStringLiteral("Punteado"), tipus == tvPuntejat);
        o.fPosaValorOpcio(QStringLiteral("Doble"), tipus == tvDoble);
        if (f.hasProperty(PropVoraAmplada))
            o.fPosaValorOpcio(QStringLiteral("Ancho"), f.intProperty(PropVoraAmplada));
        if (f.hasProperty(PropVoraEspai))
            o.fPosaValorOpcio(QStringLiteral("Espacio"), f.intProperty(PropVoraEspai));
        o.fPosaValorOpcio(QStringLiteral("btnTop"), bool(costats & cvDalt));
        o.fPosaValorOpcio(QStringLiteral("btnBottom"), bool(costats & cvBaix));
        o.fPosaValorOpcio(QStringLiteral("btnLeft"), bool(costats & cvEsquerra));
        o.fPosaValorOpcio(QStringLiteral("btnRight"), bool(costats & cvDreta));
        o.fPosaValorOpcio(QStringLiteral("btnAll"), costats == 15);
        if (f.hasProperty(PropVoraColor)) {
            // One colour serves every side of the paragraph.
            const int n = NumeroColorRTF16(f.colorProperty(PropVoraColor));
            for (const char* c : {"btnTopColor", "btnBottomColor", "btnLeftColor", "btnRightColor"})
                o.fPosaValorOpcio(QLatin1String(c), n);
        }
    }
    if (f.hasProperty(PropOmbraColor) || f.hasProperty(PropOmbraFons)) {
        const QColor c = f.hasProperty(PropOmbraColor) ? f.colorProperty(PropOmbraColor) : f.colorProperty(PropOmbraFons);
        o.fPosaValorOpcio(QStringLiteral("ColorSombra"), NumeroColorRTF16(c));
    }
    // The document keeps hundredths of a percent: 2500 shows as 25.
    if (f.hasProperty(PropOmbraPercent))
        o.fPosaValorOpcio(QStringLiteral("PorcentajeSombra"), f.intProperty(PropOmbraPercent) / 100);
    return o;
}

void TLLRTFGeneradorBarraBotons::BotoBORDERSClick()
{
    if (fEditorRTF == nullptr)
        return;
    tZ72Opcions o = OpcionsVores();
    if (MostraFinestraModalAmbOpcions<TZ72EditorRTFCeldas>(990, o) == mrOk)
        AplicaOpcionsVores(o);
    AcabaAccio();
}

// Works on the caret paragraph's own format, so properties the dialog does not handle, such as
// alignment, are carried over.
void TLLRTFGeneradorBarraBotons::AplicaOpcionsVores(const tZ72Opcions& o)
{
    if (fEditorRTF == nullptr)
        return;
    const auto b = [&o](const char* n) { return o.fBuscaValorOpcio(QLatin1String(n)).toBool(); };
    // An option without a value reads as -1, which clears its property; 0 is a real value and is
    // stored.
    const auto i = [&o](const char* n) {
        const QVariant v = o.fBuscaValorOpcio(QLatin1String(n));
        return v.isValid() ? v.toInt() : -1;
    };
    QTextCursor c = fEditorRTF->textCursor();
    QTextBlockFormat f = c.blockFormat();
    // Plain paragraphs take borders as well as table cells do.
    f.setProperty(PropVoraTipus, b("Punteado") ? tvPuntejat : b("Doble") ? tvDoble : tvSimple);
    if (i("Ancho") < 0)
        f.clearProperty(PropVoraAmplada);
    else
        f.setProperty(PropVoraAmplada, i("Ancho"));
    if (i("Espacio") < 0)
        f.clearProperty(PropVoraEspai);
    else
        f.setProperty(PropVoraEspai, i("Espacio"));
    const int ombra = i("ColorSombra");
    if (ombra <= 0) {
        f.clearProperty(PropOmbraColor);
        f.clearProperty(PropOmbraFons);
        f.clearProperty(PropOmbraPercent);
        f.clearBackground();
    } else {
        // 25 is stored as 2500; a percentage of 0 or less with a colour chosen means full shading,
        // 10000.
        const int percent = i("PorcentajeSombra");
        f.setProperty(PropOmbraColor, ColorRTF16(ombra));
        f.setProperty(PropOmbraFons, QColor(Qt::white));
        f.setProperty(PropOmbraPercent, percent > 0 ? percent * 100 : 10000);
        f.setBackground(ColorOmbraRTF(ColorRTF16(ombra), Qt::white, percent > 0 ? percent * 100 : 10000));
    }
    int costats = 0;
    if (b("btnAll"))
        costats = 15;
    else
        costats = (b("btnTop") ? cvDalt : 0) | (b("btnBottom") ? cvBaix : 0) | (b("btnLeft") ? cvEsquerra : 0) |
                  (b("btnRight") ? cvDreta : 0);
    if (costats < 1)
        f.clearProperty(PropVoraCostats);
    else
        f.setProperty(PropVoraCostats, costats);
    // The all-sides colour wins over the sides' own; a paragraph has one border colour.
    int color = i("btnAllColor");
    // The first side with a colour wins, in the order top, bottom, left, right: bottom 4 and right
    // 9 give 4 to the whole border.
    if (color < 0)
        for (const char* n : {"btnTopColor", "btnBottomColor", "btnLeftColor", "btnRightColor"})
            if (i(n) >= 0) {
                color = i(n);
                break;
            }
    if (color < 0)
        f.clearProperty(PropVoraColor);
    else
        f.setProperty(PropVoraColor, ColorRTF16(color));
    // The format is set whole and not merged, because a merge cannot remove the properties cleared
    // above.
    c.setBlockFormat(f);
    MarcaCanviat();
    fEditorRTF->viewport()->update();
}

void TLLRTFGeneradorBarraBotons::ComboInterlineatClick()
{
    if (fEditorRTF == nullptr)
        return;
    // A combo with nothing selected has index -1, which is taken as single spacing; the upper
    // bound keeps the index inside kInterlineats.
    const int item = qBound(0, ComboInterlineat->currentIndex(), 4);
    QTextCursor c = fEditorRTF->textCursor();
    QTextBlockFormat f;
    // 240 twips are one single line, so item 2 gives 360 * 100 / 240 = 150 percent. Only the line
    // height is in f, and the merge leaves the rest of each paragraph's format as it was.
    if (item == 0)
        f.setLineHeight(100, QTextBlockFormat::ProportionalHeight);
    else
        f.setLineHeight(kInterlineats[item] * 100.0 / 240, QTextBlockFormat::ProportionalHeight);
    c.mergeBlockFormat(f);
    if (fEditorRTF->isEnabled())
        fEditorRTF->setFocus();
}
