#include "Z72.Help.Enllacos.h"

#include "Z72.Help.Magatzem.h"

namespace {

// The text after parMarca (trimmed, at most 255 characters) and the text before it (trimmed).
bool parteix(const QString& parText, const QString& parMarca, QString& parAbans, QString& parDespres)
{
    const qsizetype i = parText.indexOf(parMarca);
    if (i < 0)
        return false;
    parDespres = parText.mid(i + parMarca.size()).trimmed().left(255);
    parAbans = parText.left(i).trimmed();
    return true;
}

}  // namespace

int ExecutaEnllacAjuda(const QString& parEnllac, int parIndex)
{
    QString menu = parEnllac.mid(10).trimmed();
    QString finestra, pagina, focus, click;
    QString abans, despres;
    if (parteix(menu, QStringLiteral("&tagfinestra="), abans, despres)) {
        menu = abans;
        finestra = despres;
        if (parteix(finestra, QStringLiteral("&tagsheet="), abans, despres)) {
            finestra = abans;
            pagina = despres;
            if (parteix(pagina, QStringLiteral("&tagfocus="), abans, despres)) {
                pagina = abans;
                focus = despres;
            }
            if (parteix(pagina, QStringLiteral("&tagclick="), abans, despres)) {
                pagina = abans;
                click = despres;
            }
        } else if (parteix(finestra, QStringLiteral("&tagfocus="), abans, despres)) {
            finestra = abans;
            focus = despres;
        } else if (parteix(finestra, QStringLiteral("&tagclick="), abans, despres)) {
            finestra = abans;
            click = despres;
        }
    } else if (parteix(menu, QStringLiteral("&tagclick="), abans, despres)) {
        click = despres;
    }
    switch (parIndex) {
    case 0: return EnterInicial(menu);
    case 1: return EnterInicial(finestra);
    case 2: return EnterInicial(pagina);
    case 3: return EnterInicial(focus);
    case 4: return EnterInicial(click);
    default: return 0;
    }
}

QString AmagaEnllacosOperacio(const QString& parHtml)
{
    QString s = parHtml;
    s.replace(QStringLiteral(" </span><a href=\"javascript:hhctrl_"), QStringLiteral("</span><!--<a hrefq8=\"javascript:hhctrl_"));
    s.replace(QStringLiteral(" <a href=\"javascript:hhctrl_"), QStringLiteral("<!--<a href=\"javascript:hhctrl_"));
    s.replace(QStringLiteral("<img src=\"linkchmq8.png\" width=\"9\" height=\"10\" border=\"0\" alt=\"\"></a>"),
              QStringLiteral("</a>-->"));
    s.replace(QStringLiteral("</a>-->  "), QStringLiteral("</a>--> "));
    return s;
}

QString PreparaConcatenacio(const QString& parHtml)
{
    if (parHtml.trimmed().isEmpty())
        return parHtml;
    QString s = parHtml;
    s.replace(QStringLiteral("<br/><br/><br/></body>"), QStringLiteral("</body>"));
    s.replace(QStringLiteral("</body>"), QStringLiteral("<br/><br/><br/></body>"));
    return s;
}

int ContextEnllacTopic(const QString& parEnllac)
{
    const QString alt = parEnllac.toUpper();
    int context = 0;
    const qsizetype anc = alt.indexOf(QLatin1String("#IDH_"));
    if (anc >= 0)
        context = EnterInicial(alt.mid(anc + 5, 100));
    if (context != 0)
        return context;
    const qsizetype pag = alt.indexOf(QLatin1String("IDH_"));
    if (pag < 0)
        return -1;
    context = EnterInicial(alt.mid(pag + 4, 100));
    if (context == 0)
        return alt.mid(pag) == QLatin1String("IDH_00000.HTM") ? 0 : -1;
    return context;
}

QString AdrecaWebFabricant()
{
    return QStringLiteral("https://www.quorva.es");
}

tZ72AccioEnllac AnalitzaEnllacAjuda(const QString& parAdreca, const QString& parHtml, const QString& parProducte,
                                   bool parCatala)
{
    tZ72AccioEnllac a;
    const QString adreca = parAdreca.trimmed();
    const QString baix = adreca.toLower();
    const bool web = baix.startsWith(QLatin1String("http://")) || baix.startsWith(QLatin1String("https://"));
    const QString web_fabricant = AdrecaWebFabricant().toLower();
    if (baix.startsWith(web_fabricant)) {
        if (baix.endsWith(QLatin1String(".htm")) || baix.endsWith(QLatin1String(".html"))) {
            a.Tipus = tZ72AccioEnllac::Navegador;
            a.Adreca = adreca;
            return a;
        }
        if (baix.contains(QLatin1String(".php"))) {
            a.Tipus = tZ72AccioEnllac::Navegador;
            a.Adreca = adreca;
            if (baix.contains(QLatin1String("q8complementos72.php")))
                a.Adreca += (parCatala ? QStringLiteral("?idi=cat&prg=") : QStringLiteral("?idi=esp&prg=")) + parProducte;
            return a;
        }
    }
    if (!baix.endsWith(QLatin1String(".hhclick()"))) {
        if (web) {
            a.Tipus = tZ72AccioEnllac::Navegador;
            a.Adreca = adreca;
            return a;
        }
        // Topic links; any other scheme (file, mailto, javascript) is not followed.
        const int context = ContextEnllacTopic(adreca);
        if (context >= 0) {
            a.Tipus = tZ72AccioEnllac::Topic;
            a.Context = context;
        }
        return a;
    }
    // "javascript:" + object id + ".hhclick()": the object element of the page says what to do.
    const qsizetype js = baix.indexOf(QLatin1String("javascript:"));
    if (js < 0)
        return a;
    const QString id = adreca.mid(js + 11, adreca.size() - (js + 11) - 10).trimmed();
    if (id.isEmpty())
        return a;
    const qsizetype posId = parHtml.indexOf(QStringLiteral("id=") + id);
    if (posId < 0)
        return a;
    const qsizetype inici = parHtml.lastIndexOf(QLatin1String("<object "), posId);
    if (inici < 0)
        return a;
    const qsizetype fi = parHtml.indexOf(QLatin1String("</object>"), posId);
    if (fi < 0)
        return a;
    QString objecte = parHtml.mid(inici, fi + 9 - inici);
    objecte.replace(QLatin1String(".exe"), QLatin1String(".EXE"));
    const QString marca = QStringLiteral("value=\",");
    const qsizetype exe = objecte.indexOf(QLatin1String(".EXE,"));
    if (exe >= 0) {
        const qsizetype m = objecte.lastIndexOf(marca, exe);
        if (m < 0)
            return a;
        a.Tipus = tZ72AccioEnllac::ProgramaExtern;
        a.Programa = objecte.mid(m + marca.size(), exe + 4 - (m + marca.size())).trimmed();
        const qsizetype cometa = objecte.indexOf(u'"', exe + 5);
        a.Arguments = objecte.mid(exe + 5, cometa < 0 ? -1 : cometa - (exe + 5)).trimmed();
        return a;
    }
    const QString finalValor = QStringLiteral("#,\">");
    const qsizetype fv = objecte.indexOf(finalValor);
    if (fv < 0)
        return a;
    const qsizetype iv = objecte.lastIndexOf(marca + u'#', fv);
    if (iv < 0)
        return a;
    const QString valor = objecte.mid(iv + marca.size(), fv + 1 - (iv + marca.size()));
    if (valor == QLatin1String("#PANELCONTROL_AGREGARQUITARPROGRAMAS#")) {
        a.Tipus = tZ72AccioEnllac::PanellProgrames;
    } else if (valor.contains(QLatin1String("#?tagmenu="))) {
        a.Tipus = tZ72AccioEnllac::Operacio;
        a.Adreca = valor.mid(valor.indexOf(QLatin1String("#?tagmenu=")));
    }
    return a;
}
