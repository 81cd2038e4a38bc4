#pragma once
#include "Z72.Util.Money.h"
#include "Z72.Util.Opcions.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

class tZ72DadesDeThread;
class tZ72Taula;
struct tZ72DefTaula;
class tKDFila;

// Article codes (normalised, split into base, size and colour, found by any of their codes),
// stock queries, movement letters, the quantity to buy and a few company-level record and SQL
// helpers. Statements run on the company connection of the context given (the main one where
// none is given) and bind every value.

// --- Codes, sizes and colours -----------------------------------------------------------------
// First word the base; the following words go alternately to size and colour.
void SeparaCodiTallaColor(const QString& codi, QString& base, QString& talla, QString& color);
// Upper case, trimmed; with sizes and colours on, the three words joined by one blank.
void NormalitzaCodiArticle(const QString& codi, QString& resultat);
void NormalitzaCodiArticleFil(const QString& codi, tZ72DadesDeThread* thread, QString& resultat);
// The sort key of a name in a "|" list: " " and the position as two digits below 100, "!" and
// three digits from 100 to 999 (so they sort after the first hundred and never meet them),
// "\"" and four digits beyond; "$" and the text for a name not in the list.
void DonaPosicioEnLlista(const QString& text, const QStringList& llista, QString& clau);
// Kind 0 sizes (I_OTALL), 1 colours (I_OCOL); empty without a connected company.
void DonaPosicioTallaColor(tZ72DadesDeThread* thread, const QString& text, int tipus, QString& clau);
// base + size key + colour key.
void DonaClauOrdenacioTallaColor(tZ72DadesDeThread* thread, const QString& codi, QString& clau);

// Finds an article by what was typed: its code (up to 13 characters), any article's supplier
// reference, an additional code, a manufacturing number, or the given supplier's special-price
// reference (up to 16), in that order. The row holds every article column plus XX_REF_PROV_ and
// XX_ORDEN_; a code longer than 16 characters or no match leaves both empty.
void BuscaArticlePerCodi(const QString& codi, const QVariant& numProveidor, QString& referencia, tZ72Opcions& fila,
                         tZ72DadesDeThread* thread = nullptr);
// The article a typed text names, as the article windows look it up (BuscaArticlePerCodi with
// no supplier): true with its whole KDART row in fila; false with fila empty when nothing
// matches or the row found has no code or the code "0" (a code left over from a deleted
// article, the free line).
bool BuscaFilaArticle(const QString& codi, tZ72Opcions& fila, tZ72DadesDeThread* thread = nullptr);

// --- Stock --------------------------------------------------------------------------------------
// Warehouse 0: the general one (total less the other warehouses when there are several).
Money DonaExistenciesArticle(tZ72DadesDeThread* thread, const QString& codi, int magatzem);
// A blank batch: the stock outside batches.
Money DonaExistenciesPartida(tZ72DadesDeThread* thread, const QString& codi, const QString& partida);
// Quantity a KDLIN row brings into / takes out of a warehouse (-1: the row's L_ALMACEN).
Money DonaQuantitatEntradaMagatzem(const tKDFila& fila, int magatzem, tZ72DadesDeThread* thread);
Money DonaQuantitatSortidaMagatzem(const tKDFila& fila, int magatzem, tZ72DadesDeThread* thread);
// The movement letter of a document channel (a blank for an unknown one or without a context).
void DonaTipusMovimentCanal(const QString& canal, tZ72DadesDeThread* thread, bool senseSegonMagatzem,
                            QString& lletra);
Money CalculaQuantitatAComprar(Money estocMaxim, Money estocMinim, Money lotReposicio, Money existencies,
                               Money entradesPendents, Money sortidesPendents, const QString& ubicacio);

// --- Records and SQL ------------------------------------------------------------------------------
// Puts the dictionary's default of every field (but a generated key) into a record being
// appended, as a new record in a window starts.
void PosaValorsDiccionariRegistreNou(tZ72Taula& taula, const tZ72DefTaula& def);
// A new customer / article with the table's defaults; false (and nothing stored) when posting
// fails. Without a dataset one is opened on the main context's company connection.
bool AfegeixClientRapid(int numTaula, const QString& numero, const QString& venedor, tZ72Taula* taula);
// A new salesman / waiter with the table's defaults; false (and nothing stored) when posting fails.
bool AfegeixVenedorRapid(int numTaula, const QString& numero, tZ72Taula* taula);
bool AfegeixArticleRapid(int numTaula, const QString& codi, const QString& seccio, const QString& proveidor,
                         tZ72Taula* taula);
// The special articles of the levy options that are on: "IBEE" for the sugared-drinks tax and
// "CER" for the meat-sector levy; an existing article stays as it is.
void CreaArticlesEspecials(tZ72DadesDeThread* thread);
// "FIELD=LEAST(FIELD+amount,limit)" (or the greatest against the negative limit) for the main
// context's engine: adds an amount without leaving the column's range.
void DonaCondicioLimitsCamp(int numTaula, const QString& camp, QString& text, Money import);
// The table's field names but its generated key, joined by ",".
void DonaLlistaCampsSenseClau(tZ72DadesDeThread* thread, int numTaula, QString& text);
// Whether the month of a date of the fiscal year is locked.
bool MesBloquejat(const QDate& data, tZ72DadesDeThread* thread = nullptr);
int DonaContextAjudaClientProveidor(const QString& canal);
int DonaTagAccesClientProveidor(const QString& canal);
