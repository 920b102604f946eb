// Each part of the page's query (split at '&') is one argument of main.
Module['arguments'] = location.search.slice(1).split('&').filter(Boolean).map(decodeURIComponent);
