// The page's controls: a filter that hides rows without the typed text, and a toggle that shows the
// unused entries. Without this script the page shows everything and offers neither.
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

  var rows = Array.prototype.slice.call(document.querySelectorAll("main tbody tr"));
  var texts = rows.map(function (row) { return row.textContent.toLowerCase(); });
  var sections = Array.prototype.slice.call(document.querySelectorAll("main section"));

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
      var any = Array.prototype.some.call(section.querySelectorAll("tbody tr"), rowShown);
      section.classList.toggle("filtered", wanted !== "" && !any);
    });
    status.textContent = wanted === "" ? "" : count + (count === 1 ? " row" : " rows");
  }

  filter.addEventListener("input", apply);
  if (showUnused) {
    showUnused.addEventListener("change", function () {
      root.classList.toggle("show-unused", showUnused.checked);
      apply();
    });
  }
  apply();
})();
