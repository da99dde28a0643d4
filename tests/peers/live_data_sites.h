#pragma once

#include <QByteArray>

// The demo's live data sites, one small page each, all state in the page: a list of items, item
// pages whose fields fit the demo's catalogues, a state the page can flip, and a button that
// adds an item (the next run of a record form's live data page imports it). Site A offers its
// scripts as `siteA`, site B as `siteB`, site C as `siteC`, sites D and E as `siteD`, `siteE` and
// `siteDE`; backdesk-service-peers serves them on the loopback addresses of [LiveData] and
// Tools/WebAddress, with the three boards and the location page.
namespace live_data_sites {

// The parts every site page shares: the look, the state line and the list.
inline const QByteArray Head = R"(<!doctype html>
<html><head><meta charset="utf-8"><title>%TITLE%</title>
<style>
body { font-family: sans-serif; margin: 16px; color: #222; background: #fafafa; }
h1 { font-size: 20px; } button { margin-right: 8px; }
table { border-collapse: collapse; margin-top: 8px; } td, th { border: 1px solid #bbb; padding: 3px 6px; }
#detail { margin-top: 12px; padding: 8px; border: 1px solid #888; background: #fff; min-height: 40px; }
</style></head><body>
<h1>%TITLE%</h1>
<p>State: <b id="state">ready</b> <button id="flip">Flip the state</button>
<button id="add">Add an item</button></p>
<table><thead><tr><th>Item</th><th>Kind</th><th>Place</th></tr></thead><tbody id="items"></tbody></table>
<div id="detail">No item open.</div>
<script>
'use strict';
let ready = true;
let opened = null;
const items = [];
const text = (value) => document.createTextNode(String(value));
function render() {
  document.getElementById('state').textContent = ready ? 'ready' : 'not ready';
  const body = document.getElementById('items');
  body.replaceChildren();
  for (const item of items) {
    const row = document.createElement('tr');
    for (const cell of [item.number, item.kind, item.place]) {
      const td = document.createElement('td');
      td.appendChild(text(cell));
      row.appendChild(td);
    }
    body.appendChild(row);
  }
  const detail = document.getElementById('detail');
  detail.replaceChildren(text(opened ? 'Open: ' + opened.number + ' - ' + opened.values.join(' | ')
                                     : 'No item open.'));
}
document.getElementById('flip').onclick = () => { ready = !ready; render(); };
const year = String(new Date().getFullYear());
const regions = ['North', 'South', 'East', 'West', 'Central', 'Coast'];
const places = ['ALDERTON CENTRE', 'LANGHAM RETAIL PARK', 'FAIRHAVEN NORTH', 'WESTBURY INDUSTRIAL ESTATE'];
const months = ['January', 'February', 'March', 'April', 'May', 'June', 'July', 'August',
                'September', 'October', 'November', 'December'];
const kinds = ['WAREHOUSE', 'DEPOT', 'RETAIL STORE', 'PARCEL LOCKER', 'POST OFFICE'];
)";

inline const QByteArray Tail = R"(
render();
</script></body></html>
)";

// Site A: deliveries ('standard', the deliveries' form) and trade deliveries ('trade').
inline const QByteArray SiteAScript = R"(
let next = 300205;
function addItem(number, kind) {
  const i = items.length;
  items.push({ number: String(number), kind, place: places[i % places.length],
    values: ['Gate ' + (i + 1), regions[i % regions.length], places[i % places.length], year,
             months[i % 12], 'Order ' + number, 'Site A', kinds[i % kinds.length], '', '', '', '',
             kinds[(i + 2) % kinds.length], '', '', '', '', String(10 + i), 'Site A item ' + number],
    extra: 'X' + number });
}
addItem(300101, 'standard');
addItem(300201, 'standard');
addItem(300202, 'trade');
addItem(300203, 'trade');
addItem(300204, 'trade');
document.getElementById('add').onclick = () => {
  addItem(next++, items.length % 2 ? 'trade' : 'standard');
  render();
};
window.siteA = {
  state: () => (ready ? '0' : '1'),
  list: (kind) => JSON.stringify(items.filter((item) => item.kind === kind).map((item) => item.number + '*')),
  open: (number) => { opened = items.find((item) => item.number === number) || null; render(); return ''; },
  value: (n) => (opened ? opened.values[n - 1] : '----'),
  extra: () => (opened ? opened.extra : '----'),
  close: () => { opened = null; render(); return ''; },
};
)";

// Site B: trade payments.
inline const QByteArray SiteBScript = R"(
let next = 200204;
function addItem(number) {
  const i = items.length;
  const place = places[i % places.length];
  items.push({ number: String(number), kind: 'payment', place,
    values: ['', '', 'Bay ' + (16 + i) + ' south', 'Door ' + (20 + i) + ' north', 'Paid',
             String(20 + i), 'Unit ' + (i + 1), '', 'Nowhere', place, year, months[i % 12],
             'Site B item ' + number, '12 High Street,Gate ' + (i + 1), 'Mill Lane,Door 4',
             regions[i % regions.length], '', ''] });
}
addItem(200101);
addItem(200201);
addItem(200202);
addItem(200203);
document.getElementById('add').onclick = () => { addItem(next++); render(); };
window.siteB = {
  state: () => (ready ? '0' : '1'),
  list: () => JSON.stringify(items.map((item) => item.number + '*')),
  open: (number) => { opened = items.find((item) => item.number === number) || null; render(); return ''; },
  value: (n) => (opened ? opened.values[n - 1] : '----'),
};
)";

// Site C: payments. Its value scripts take the item's number; its addresses name the bay after
// a comma, and some words come damaged (U+FFFD) between the site's fillers, which the demo's
// web API repairs. One item's address has no comma: it is not imported.
inline const QByteArray SiteCScript = R"(
let next = 500105;
const damaged = ['<<BERG\uFFFDAN>>', '<<LA\uFFFDE>>'];
function addItem(number, address) {
  const i = items.length;
  const place = places[i % places.length];
  items.push({ number: String(number), kind: 'payment', place,
    values: ['[C] ' + regions[i % regions.length], 'Ref ' + number, 'Contact ' + (i + 1),
             place, i % 3 ? 'TOWN' : 'RURAL', address || (damaged[i % 2] + ' ' + (10 + i) + ',BAY: ' + (i + 1)),
             'Site C item ' + number, 'Mill Lane,' + damaged[(i + 1) % 2] + ',BAY: DOCK GATES',
             months[i % 12], i % 2 ? 'Expr' : ''] });
}
addItem(100101);
addItem(500101);
addItem(500102);
addItem(500103, 'Harbour Road 4');
document.getElementById('add').onclick = () => { addItem(next++); render(); };
const find = (number) => items.find((item) => item.number === number) || null;
window.siteC = {
  state: () => (ready ? '0' : '1'),
  list: () => JSON.stringify(items.map((item) => item.number + '*')),
  open: (number) => { opened = find(number); render(); return ''; },
  value: (number, which) => {
    const item = find(number);
    return item ? item.values[Number(which.slice(1)) - 1] : '----';
  },
  done: () => { opened = null; render(); return ''; },
};
)";

// Sites D and E: the orders, one site address for two modes of the record form. Site D (the
// long orders' form) and site E (the short one) each list their own items; the state is one.
// Some numbers come with the record prefix, and one place holds the name of its region.
inline const QByteArray SiteDEScript = R"(
let next = 400401;
function addItem(number, kind) {
  const i = items.length;
  const region = regions[i % regions.length];
  const place = i % 2 ? places[i % places.length] : region + ' ' + places[i % places.length];
  const values = kind === 'D'
    ? [place, 'Unit ' + (i + 1), kinds[i % kinds.length], 'Site D item ' + number, months[i % 12],
       year, 'Gate ' + (i + 1), 'Door ' + (i + 2), 'Contact ' + (i + 1)]
    : ['Order ' + number, place, 'Unit ' + (i + 1), kinds[i % kinds.length], 'Site E', 'item ' + number,
       kinds[(i + 1) % kinds.length], months[i % 12], year, 'Gate ' + (i + 1), 'Door ' + (i + 2),
       kinds[(i + 2) % kinds.length], 'Mill Lane', '12 High Street', 'Contact ' + (i + 1)];
  items.push({ number: String(number), kind, place, values });
}
addItem(100101, 'E');
addItem(400201, 'D');
addItem(400202, 'D');
addItem(400301, 'E');
addItem(400302, 'E');
document.getElementById('add').onclick = () => {
  addItem(next++, items.length % 2 ? 'D' : 'E');
  render();
};
const listOf = (kind) => JSON.stringify(items.filter((item) => item.kind === kind)
  .map((item, i) => (i % 2 ? 'NR' : '') + item.number + '*'));
const open = (number) => {
  opened = items.find((item) => item.number === number) || null; render(); return '';
};
const close = () => { opened = null; render(); return ''; };
const value = (n) => (opened ? opened.values[n - 1] : '----');
window.siteDE = { state: () => (ready ? '0' : '1') };
window.siteD = { list: () => listOf('D'), open, value, close };
window.siteE = { list: () => listOf('E'), open, value, close };
)";

inline QByteArray SitePage(const QByteArray &title, const QByteArray &script)
{
    return QByteArray(Head).replace("%TITLE%", title) + script + Tail;
}

// A site whose loaders this client does not have: it is only shown.
inline QByteArray PlainPage(const QByteArray &title)
{
    return "<!doctype html><html><head><meta charset=\"utf-8\"><title>" + title
        + "</title></head><body style=\"font-family: sans-serif\"><h1>" + title
        + "</h1><p>A sample page of the demo.</p></body></html>";
}

// The location page: a choice of places, each a search of its own (?q=place); the page's title
// is then "place|lat,lon", which the record form's location script reads.
inline const QByteArray LocationPage = R"(<!doctype html>
<html><head><meta charset="utf-8"><title>Choose a place</title></head>
<body style="font-family: sans-serif"><h1>Choose a place</h1>
<p id="links"></p>
<p id="chosen">No place chosen.</p>
<script>
'use strict';
const known = { 'Alderton Centre': '54.5210,-1.5560', 'Fairhaven North': '50.7189,-1.8808',
                'Langham Retail Park': '52.6309,1.2974' };
const links = document.getElementById('links');
for (const name of Object.keys(known)) {
  const link = document.createElement('a');
  link.href = '?q=' + encodeURIComponent(name);
  link.textContent = name;
  link.style.marginRight = '12px';
  links.appendChild(link);
}
const q = new URLSearchParams(location.search).get('q');
if (q) {
  const place = known[q] || '51.5007,-0.1246';
  document.title = q + '|' + place;
  document.getElementById('chosen').textContent = 'Chosen: ' + q + ' at ' + place;
}
</script></body></html>
)";

} // namespace live_data_sites
