e = document.forms[0].elements; d = document; r = '';
for (i = 0; i < 4; i++) { b = e[i]; r = r + (b == e[2]) + (e[i] == e[2]) + e.length + ','; d.title = r; this.status = d.title }
f = d.order; g = f.size; r = r + (g[0] == e[i - 2]) + (f[i] == b) + g.length;
a = new Array(); for (i = 0; i < 3; i++) { a[i] = d.title.length + i; a['n'] = a[i]; a[i]++; this.k = a[i] }
r + a.join('-') + k + d.title
