// The page's controls: a filter that hides rows without the typed text, and a toggle that shows the
// unused entries. Without this script the page shows everything and offers neither. While a filter
// is set, the contents and the index of sheets fold away so that the matches come first, and the
// address keeps the filter (#q=TEXT): a filtered view can be bookmarked, sent and reloaded.
(function () {
  "use strict";
  var root = document.documentElement;
  var controls = document.getElementById("controls");
  var filter = document.getElementById("filter");
  var showUnused = document.getElementById("show-unused");
  var status = document.getElementById("filter-status");
  if (!controls || !filter || !status) return;
  root.classList.remove("nojs");
  root.classList.add("js");
  controls.hidden = false;

  var rows = Array.prototype.slice.call(document.querySelectorAll("main tbody tr, #change-list li"));
  var texts = rows.map(function (row) { return row.textContent.toLowerCase(); });
  var sections = Array.prototype.slice.call(document.querySelectorAll("main section"));
  var prefix = "#q=";
  // "3 rows" in the page's language: the status holds a form per plural category (data-one,
  // data-few, ...); the browser says which one a count takes.
  var plural = window.Intl && Intl.PluralRules ? new Intl.PluralRules(root.lang) : null;
  function counted(n) {
    var form = status.getAttribute("data-" + (plural ? plural.select(n) : n === 1 ? "one" : "other"));
    return (form || status.getAttribute("data-other") || "{n}").replace("{n}", String(n));
  }

  function rowShown(row) {
    return !row.classList.contains("filtered") &&
      ((showUnused && showUnused.checked) || !row.classList.contains("unused"));
  }

  function apply() {
    var wanted = filter.value.trim().toLowerCase();
    var count = 0;
    rows.forEach(function (row, i) {
      row.classList.toggle("filtered", wanted !== "" && texts[i].indexOf(wanted) < 0);
      if (wanted !== "" && rowShown(row)) count++;
    });
    sections.forEach(function (section) {
      var any = Array.prototype.some.call(section.querySelectorAll("tbody tr, li"), rowShown);
      section.classList.toggle("filtered", wanted !== "" && !any);
    });
    root.classList.toggle("filtering", wanted !== "");
    status.textContent = wanted === "" ? "" : counted(count);
  }

  // The filter in the address, replacing the entry rather than adding one per key typed.
  function keep() {
    var value = filter.value.trim();
    var address = location.pathname + location.search + (value === "" ? "" : prefix + encodeURIComponent(value));
    if (value !== "" || location.hash.indexOf(prefix) === 0) history.replaceState(null, "", address);
  }

  // The filter the address names, if any.
  function fromAddress() {
    if (location.hash.indexOf(prefix) !== 0) return false;
    try {
      filter.value = decodeURIComponent(location.hash.slice(prefix.length));
    } catch (e) {
      filter.value = location.hash.slice(prefix.length);
    }
    return true;
  }

  filter.addEventListener("input", function () {
    apply();
    keep();
    if (filter.value.trim() !== "") window.scrollTo(0, 0);
  });
  window.addEventListener("hashchange", function () {
    if (fromAddress()) apply();
  });
  if (showUnused) {
    showUnused.addEventListener("change", function () {
      root.classList.toggle("show-unused", showUnused.checked);
      apply();
    });
  }
  fromAddress();
  apply();
})();
